// The screen base: fades over game time, and no input while a fade runs.

#include <gtest/gtest.h>

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "engine/Widget.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/View.h"

using namespace straddle;

namespace {

// Its own type gives it its own static events, apart from those of other screens.
class TestScreen : public View<TestScreen> {};

constexpr int c_HalfFade = 9;  // frames of 1/60 s in half of a 0.3 s fade
const Vector2 c_OnPanel{540, 960};

class ViewTest : public ::testing::Test {
protected:
  ViewTest() {
    // Fields are set before the creation step, as a template would.
    world().BeginCreation();
    GameObject* canvas = world().CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* object = world().CreateGameObject("Screen", &canvas->GetTransform());
    object->AddComponent<Widget>()->Stretch();
    m_Group = object->AddComponent<CanvasGroup>();
    m_Screen = object->AddComponent<TestScreen>();
    // Has to be set before EndCreation, so the screen already has its group when its creation code
    // runs.
    m_Screen->m_Group = m_Group;
    // Gives the finger something to hit; the group on the parent decides whether the hit counts.
    world().CreateGameObject("Panel", &object->GetTransform())->AddComponent<Image>();
    world().EndCreation();

    // The events are static and these lambdas hold the fixture, so the destructor removes them
    // under the same key.
    TestScreen::OnShow.Add(this, [this] { ++m_Shown; });
    TestScreen::OnHide.Add(this, [this] { ++m_Hidden; });
    TestScreen::OnTransitionFinished.Add(this, [this] { ++m_Finished; });
  }
  ~ViewTest() override {
    TestScreen::OnShow.Remove(this);
    TestScreen::OnHide.Remove(this);
    TestScreen::OnTransitionFinished.Remove(this);
    // The time scale is global. The last test sets it to 0, and without the reset later tests
    // would have fades that stand still.
    Time::SetTimeScale(1.0f);
  }

  World& world() { return m_Driver.GetWorld(); }
  // Both flags must be on, so a false result means that at least one is off.
  bool TakesInput() const { return m_Group->Interactable() && m_Group->BlocksRaycasts(); }
  bool CatchesTheFinger() const { return UISystem::IsPointerOverWidget(c_OnPanel); }

  HeadlessDriver m_Driver{HeadlessOptions{.loadBuildScenes = false}};
  CanvasGroup* m_Group = nullptr;
  TestScreen* m_Screen = nullptr;
  int m_Shown = 0;
  int m_Hidden = 0;
  int m_Finished = 0;
};

TEST_F(ViewTest, AScreenStartsHiddenAndLetsTheFingerThrough) {
  EXPECT_FALSE(m_Screen->IsVisible());
  EXPECT_FLOAT_EQ(m_Group->Alpha(), 0.0f);
  EXPECT_FALSE(m_Group->Interactable());
  EXPECT_FALSE(CatchesTheFinger());
}

TEST_F(ViewTest, AFadeInTakesNoInputUntilItEnds) {
  m_Driver.Step();
  m_Screen->Show();
  EXPECT_TRUE(m_Screen->IsVisible());
  EXPECT_EQ(m_Shown, 1);

  // Nine of the eighteen frames have passed, so alpha is 9/18 = 0.5.
  m_Driver.Step(c_HalfFade);
  EXPECT_NEAR(m_Group->Alpha(), 0.5f, 1e-4f);
  EXPECT_FALSE(TakesInput());
  EXPECT_FALSE(CatchesTheFinger());
  EXPECT_EQ(m_Finished, 0);

  // Nine more frames complete the 0.3 s; the extra one allows for rounding in the summed frame
  // times.
  m_Driver.Step(c_HalfFade + 1);
  EXPECT_FLOAT_EQ(m_Group->Alpha(), 1.0f);
  EXPECT_TRUE(TakesInput());
  EXPECT_TRUE(CatchesTheFinger());
  EXPECT_EQ(m_Finished, 1);
  // Further frames must not report the same finished fade again.
  m_Driver.Step(5);
  EXPECT_EQ(m_Finished, 1);
}

TEST_F(ViewTest, AFadeOutEndsHiddenAndWithoutInput) {
  m_Screen->Show();
  // Twenty frames outlast the eighteen of the fade-in, so the fade-out starts from a fully shown
  // screen.
  m_Driver.Step(20);
  m_Screen->Hide();
  EXPECT_FALSE(m_Screen->IsVisible());
  EXPECT_EQ(m_Hidden, 1);
  m_Driver.Step(c_HalfFade);
  EXPECT_NEAR(m_Group->Alpha(), 0.5f, 1e-4f);
  EXPECT_FALSE(TakesInput());
  m_Driver.Step(c_HalfFade + 1);
  EXPECT_FLOAT_EQ(m_Group->Alpha(), 0.0f);
  EXPECT_FALSE(TakesInput());
  EXPECT_FALSE(CatchesTheFinger());
  // One for the fade-in and one for the fade-out.
  EXPECT_EQ(m_Finished, 2);
}

TEST_F(ViewTest, HidingAHiddenScreenStartsNoFadeButStillTellsListeners) {
  m_Driver.Step();
  m_Screen->Hide();
  EXPECT_FALSE(m_Screen->m_InTransition);
  m_Driver.Step(30);
  EXPECT_FLOAT_EQ(m_Group->Alpha(), 0.0f);
  // OnHide follows the call and OnTransitionFinished follows the fade, so here one counts and the
  // other does not.
  EXPECT_EQ(m_Hidden, 1);
  EXPECT_EQ(m_Finished, 0);
}

TEST_F(ViewTest, AFadeOfLengthZeroEndsOnTheNextFrame) {
  m_Screen->m_FadeInDuration = 0.0f;
  m_Screen->Show();
  // Even a zero duration leaves alpha alone until a frame runs; Show does not finish the fade
  // itself.
  EXPECT_FLOAT_EQ(m_Group->Alpha(), 0.0f);
  m_Driver.Step();
  EXPECT_FLOAT_EQ(m_Group->Alpha(), 1.0f);
  EXPECT_TRUE(TakesInput());
  EXPECT_EQ(m_Finished, 1);
}

TEST_F(ViewTest, ShowOrHideDuringAFadeRestartsTheClockInTheNewDirection) {
  m_Screen->Show();
  m_Driver.Step(c_HalfFade);
  // Alpha is 0.5 here. The fade-out starts from 1 all the same, so one frame later it is 17/18,
  // about 0.944; going on from 0.5 would give about 0.444.
  m_Screen->Hide();
  m_Driver.Step();
  EXPECT_NEAR(m_Group->Alpha(), 1.0f - 1.0f / 18.0f, 1e-4f);  // jumped to the fade-out's start
  m_Driver.Step(20);
  EXPECT_FLOAT_EQ(m_Group->Alpha(), 0.0f);
  EXPECT_EQ(m_Finished, 1);  // the interrupted fade never finished

  // Showing a visible screen fades it in again from nothing.
  m_Screen->Show();
  m_Driver.Step(20);
  m_Screen->Show();
  m_Driver.Step();
  // Alpha was 1 before this Show and is 1/18, about 0.056, one frame later, with input blocked
  // again.
  EXPECT_NEAR(m_Group->Alpha(), 1.0f / 18.0f, 1e-4f);
  EXPECT_FALSE(TakesInput());
}

TEST_F(ViewTest, FadesStandStillWhileGameTimeDoes) {
  m_Screen->Show();
  m_Driver.Step(c_HalfFade);
  Time::SetTimeScale(0.0f);
  // Sixty frames would be more than enough to end the fade if they counted; at scale 0 it stays at
  // 9/18 and input stays blocked.
  m_Driver.Step(60);
  EXPECT_NEAR(m_Group->Alpha(), 0.5f, 1e-4f);
  EXPECT_FALSE(TakesInput());
}

}  // namespace
