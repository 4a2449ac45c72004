// The tutorial screens, as authored in the game's canvas.

#include <gtest/gtest.h>

#include <string>

#include "engine/App.h"
#include "engine/Assets.h"
#include "engine/Template.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Widget.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"
#include "input/InputManager.h"
#include "rewards/BonusManager.h"
#include "screens/TutoLevelView.h"
#include "screens/TutoView.h"
#include "screens/TutorialSwipeView.h"

using namespace straddle;

namespace {

// Each test gets a fresh headless app with one scene of managers, input and the authored canvas,
// stepped a single frame, so it begins on the menu with the play prompt still fading in. The tests
// reach the views through their Instance() accessors and move animations on by stepping m_Driver,
// then compare positions, scales and visibility with what that much time should give.
class TutorialScreensTest : public ::testing::Test {
protected:
  void SetUp() override {
    world().RegisterScene("Screens", [](World& world) {
      Instantiate(Assets::Current().LoadTemplate("Framework/Managers"));
      Instantiate(Assets::Current().LoadTemplate("Input/InputManager"));
      world.CreateGameObject("BonusManager")->AddComponent<BonusManager>();
      Instantiate(Assets::Current().LoadTemplate("Screens/Canvas"));
    });
    // Stored before the load so the scene starts at level 1, where the menu brings up the play
    // prompt and not the bonus choice.
    m_Driver.GetApp().Store().SetInt("Level", 1);
    ASSERT_TRUE(m_Driver.LoadScene("Screens"));
    m_Driver.Step();  // the menu: the play prompt fades in
  }

  World& world() { return m_Driver.GetWorld(); }
  TutoView& tuto() { return *TutoView::Instance(); }
  // The hand's anchored x is compared directly with the panel's local edges, so these helpers rely
  // on both being measured from the same origin.
  float HandX() { return tuto().m_Cursor->AnchoredPosition().x; }
  float PanelLeftX() { return tuto().m_Container->LocalRect().min.x; }
  float PanelRightX() { return tuto().m_Container->LocalRect().max.x; }

  HeadlessDriver m_Driver{HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .loadBuildScenes = false}};
};

TEST_F(TutorialScreensTest, TappingThePromptStartsTheGameWithoutTouchingTheGame) {
  int touches = 0;
  InputManager::Instance()->OnTouchDown.Add(this, [&] { ++touches; });
  ASSERT_TRUE(tuto().IsVisible());
  m_Driver.StepSeconds(0.4);  // the fade-in is over: the prompt takes input

  // The middle of the 1080x1920 headless screen. The prompt takes this tap itself, which is why
  // the game's touch count is still 0 afterwards.
  m_Driver.Tap({540, 960});
  EXPECT_EQ(FSMManager::Instance()->CurrentPhase(), GamePhase::GAME);
  EXPECT_FALSE(tuto().IsVisible());
  EXPECT_EQ(touches, 0);

  // Fading out, it lets the finger through to the game.
  m_Driver.Tap({540, 960});
  EXPECT_EQ(touches, 1);
  // The listener holds a reference to the local counter, so it has to go before the test returns.
  InputManager::Instance()->OnTouchDown.Remove(this);
}

TEST_F(TutorialScreensTest, ThePromptIgnoresTapsWhileItFadesIn) {
  // One frame has run since the load, so the prompt is visible but does not take input yet, and
  // the phase must stay where it was.
  m_Driver.Tap({540, 960});
  EXPECT_EQ(FSMManager::Instance()->CurrentPhase(), GamePhase::MAIN_MENU);
}

TEST_F(TutorialScreensTest, TheHandSweepsAcrossThePanelWhileShown) {
  const float duration = tuto().m_AnimDuration;
  EXPECT_NEAR(HandX(), PanelLeftX(), 2.0f);
  // One duration is a single crossing from left to right; the further half below brings the hand
  // back to the middle. The tolerance there is wider because the hand is caught in motion.
  m_Driver.StepSeconds(duration);
  EXPECT_NEAR(HandX(), PanelRightX(), 2.0f);
  m_Driver.StepSeconds(duration * 0.5);
  EXPECT_NEAR(HandX(), (PanelLeftX() + PanelRightX()) * 0.5f, 20.0f);  // on its way back
  EXPECT_FLOAT_EQ(tuto().m_Cursor->AnchoredPosition().y, 0.0f);        // along the middle line

  tuto().Hide();
  // Taken right after Hide(): a whole further duration must not move the hand, which shows that
  // the sweep stopped and did not just go out of sight.
  const float stoppedAt = HandX();
  m_Driver.StepSeconds(duration);
  EXPECT_FLOAT_EQ(HandX(), stoppedAt);

  tuto().Show();
  EXPECT_NEAR(HandX(), PanelLeftX(), 2.0f);
}

TEST_F(TutorialScreensTest, TheLevelCounterShowsTheCountAndPulsesOnRequest) {
  TutoLevelView& view = *TutoLevelView::Instance();
  Transform& text = view.m_CountText->GetTransform();

  view.SetCount(2, 5, true);
  EXPECT_EQ(view.m_CountText->GetText(), "2/5");
  // Halfway through the pulse the text is clearly enlarged, which gives the next call a running
  // pulse to disturb.
  m_Driver.StepSeconds(view.m_ScaleDuration * 0.5);
  const float pulsing = text.LocalScale().x;
  EXPECT_GT(pulsing, 1.1f);

  // No new pulse: the running one goes on to its end.
  view.SetCount(0, 5, false);
  EXPECT_EQ(view.m_CountText->GetText(), "0/5");
  // No frame runs between the two readings, so an exact match means the call neither reset nor
  // restarted the pulse.
  EXPECT_FLOAT_EQ(text.LocalScale().x, pulsing);
  m_Driver.StepSeconds(view.m_ScaleDuration);
  EXPECT_EQ(text.LocalScale(), Vector3(1.0f));

  view.SetCount(1, 5, false);
  // A pulse started by mistake would already show in the scale after this frame.
  m_Driver.Step();
  EXPECT_EQ(text.LocalScale(), Vector3(1.0f));
}

TEST_F(TutorialScreensTest, TheSwipeHintTravelsBetweenTheGivenFractionsAndRestarts) {
  TutorialSwipeView& view = *TutorialSwipeView::Instance();
  const Rect panel = view.m_Container->LocalRect();
  // For a panel from -200 to 200 this gives -200 + 400 * 0.25 = -100, and the line below gives
  // 100.
  const float quarter = panel.min.x + panel.Width() * 0.25f;
  const float threeQuarters = panel.min.x + panel.Width() * 0.75f;
  auto cursor = [&] { return view.m_Cursor->AnchoredPosition(); };

  view.Init(0.25f, 0.75f, "<b>SWIPE</b>");
  EXPECT_EQ(view.m_Desc->GetText(), "<b>SWIPE</b>");
  EXPECT_TRUE(view.m_Container->GetGameObject().ActiveSelf());
  m_Driver.Step();
  EXPECT_NEAR(cursor().x, quarter, 2.0f);
  EXPECT_FLOAT_EQ(cursor().y, panel.Center().y);
  // With the step above counted as 1/60 s, this ends one frame short of the full duration, just
  // before the restart. The 4/60 s that follow cross it, and the hint must jump back to its start,
  // not sweep back as the menu's hand does.
  m_Driver.StepSeconds(view.m_AnimDuration - 2.0 / 60.0);
  EXPECT_NEAR(cursor().x, threeQuarters, 2.0f);
  m_Driver.StepSeconds(4.0 / 60.0);
  EXPECT_NEAR(cursor().x, quarter, 5.0f);  // back at the start, travelling again
}

TEST_F(TutorialScreensTest, TheCheckMarkPopsInAndTheCaptionOnlyHintHidesIt) {
  TutorialSwipeView& view = *TutorialSwipeView::Instance();
  GameObject& checkmark = view.m_Checkmark->GetGameObject();
  EXPECT_FALSE(checkmark.ActiveSelf());

  view.ShowCheckmark();
  EXPECT_TRUE(checkmark.ActiveSelf());
  EXPECT_FALSE(view.m_Container->GetGameObject().ActiveSelf());
  EXPECT_FALSE(view.m_Desc->GetGameObject().ActiveSelf());
  m_Driver.StepSeconds(0.6);
  EXPECT_NEAR(view.m_Checkmark->LocalScale().x, 1.0f, 1e-4f);
  EXPECT_TRUE(checkmark.ActiveSelf());

  view.Init("Well done");
  EXPECT_FALSE(view.m_Container->GetGameObject().ActiveSelf());
  EXPECT_TRUE(view.m_Desc->GetGameObject().ActiveSelf());
  // The check mark is given time to leave: the caption is back at once, but the mark is checked
  // after 0.3 s.
  m_Driver.StepSeconds(0.3);
  EXPECT_FALSE(checkmark.ActiveSelf());
}

}  // namespace

namespace {

TEST(TutoViewInGameSceneTest, TheTapToPlayStartsTheRun) {
  // Unlike the fixture above, this driver keeps the default loading of the build's scenes, which
  // is where "Game" comes from.
  HeadlessDriver driver{HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT}};
  ASSERT_TRUE(driver.LoadScene("Game"));
  driver.StepSeconds(0.5);
  ASSERT_TRUE(TutoView::Instance()->IsVisible());
  driver.Tap({540, 960});
  EXPECT_EQ(FSMManager::Instance()->CurrentPhase(), GamePhase::GAME);
  driver.StepSeconds(2.0);
  EXPECT_FALSE(TutoView::Instance()->IsVisible());
  // Visibility drops when the fade-out begins, so the alpha is what shows that the fade ran to its
  // end.
  EXPECT_FLOAT_EQ(TutoView::Instance()->m_Group->Alpha(), 0.0f);
}

}  // namespace
