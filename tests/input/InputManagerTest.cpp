// The touch hub: which pointer frames become touch events, and which do not.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Widget.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "input/InputManager.h"

using namespace straddle;

namespace {

using Events = std::vector<std::string>;

// Feeds scripted pointer input through a headless driver into one InputManager and checks which
// touch events come out of each frame. The three listeners append a word to a shared list, and
// Frame clears that list, steps the driver once and returns what was added. A pointer call takes
// effect in the step that follows it, so each test queues the pointer first and then asks for the
// frame.
class InputManagerTest : public ::testing::Test {
protected:
  InputManagerTest() {
    m_Manager = world().CreateGameObject("InputManager")->AddComponent<InputManager>();
    m_Manager->OnTouchDown.Add(this, [this] { m_Events.push_back("down"); });
    m_Manager->OnTouch.Add(this, [this] { m_Events.push_back("held"); });
    m_Manager->OnTouchUp.Add(this, [this] { m_Events.push_back("up"); });
  }

  World& world() { return m_Driver.GetWorld(); }
  // The events of one frame.
  Events Frame() {
    m_Events.clear();
    m_Driver.Step();
    return m_Events;
  }
  // A button in the bottom-left corner of the screen.
  Button* AddCornerButton() {
    GameObject* canvas = world().CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* object = world().CreateGameObject("Button", &canvas->GetTransform());
    Widget* widget = object->AddComponent<Widget>();
    widget->SetAnchors({0, 0}, {0, 0});
    widget->SetAnchoredPosition({100, 100});
    widget->SetSizeDelta({200, 200});
    object->AddComponent<Image>();
    return object->AddComponent<Button>();
  }

  HeadlessDriver m_Driver{HeadlessOptions{.loadBuildScenes = false}};
  InputManager* m_Manager = nullptr;
  Events m_Events;
};

TEST_F(InputManagerTest, ATouchRaisesDownAndHeldFirstThenHeldThenOnlyUp) {
  m_Driver.PointerDown({540, 400});
  EXPECT_EQ(Frame(), (Events{"down", "held"}));
  EXPECT_TRUE(m_Manager->m_IsTouching);
  EXPECT_EQ(Frame(), Events{"held"});  // still, without moving
  m_Driver.PointerMove({600, 400});
  EXPECT_EQ(Frame(), Events{"held"});
  m_Driver.PointerUp({600, 400});
  EXPECT_EQ(Frame(), Events{"up"});
  EXPECT_FALSE(m_Manager->m_IsTouching);
  EXPECT_EQ(Frame(), Events{});
}

// The UI claim is decided at the press: the drag ends far from the button, at 540, 960, and still
// raises nothing.
TEST_F(InputManagerTest, APressOnAWidgetBelongsToTheUIFromDownToUp) {
  int clicks = 0;
  Button* button = AddCornerButton();
  button->onClick.Add(this, [&] { ++clicks; });

  m_Driver.PointerDown({100, 100});
  EXPECT_EQ(Frame(), Events{});
  m_Driver.PointerMove({540, 960});  // dragged off the widget: still the UI's
  EXPECT_EQ(Frame(), Events{});
  m_Driver.PointerUp({540, 960});
  EXPECT_EQ(Frame(), Events{});
  EXPECT_FALSE(m_Manager->m_IsTouching);

  // Tap steps the driver itself, so the click has already been counted here. The event list was
  // last cleared by the Frame call above, so it would show a touch raised during the tap.
  m_Driver.Tap({100, 100});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(m_Events.empty());
}

TEST_F(InputManagerTest, DisablingInputFreezesTheTouch) {
  m_Driver.PointerDown({540, 400});
  Frame();
  m_Manager->EnableInputs(false);
  EXPECT_EQ(Frame(), Events{});
  m_Manager->EnableInputs(true);
  // The finger never left the screen, so the touch resumes with a plain held and no second down.
  EXPECT_EQ(Frame(), Events{"held"});

  // A release while disabled is never seen: the touch stays on, no up ever comes.
  m_Manager->EnableInputs(false);
  m_Driver.PointerUp({540, 400});
  EXPECT_EQ(Frame(), Events{});
  m_Manager->EnableInputs(true);
  EXPECT_EQ(Frame(), Events{});
  EXPECT_TRUE(m_Manager->m_IsTouching);

  // A fresh press raises down even though m_IsTouching is still true from the release that was
  // missed.
  m_Driver.PointerDown({300, 300});
  EXPECT_EQ(Frame(), (Events{"down", "held"}));
}

TEST_F(InputManagerTest, TouchPositionFollowsThePointerOnlyWhileEnabled) {
  m_Driver.PointerDown({200, 300});
  m_Driver.Step();
  EXPECT_EQ(m_Manager->touchPosition(), Vector3(200, 300, 0));

  m_Manager->EnableInputs(false);
  // A position set by hand stays while input is off, although the pointer moves to 700, 800 and a
  // frame passes.
  m_Manager->touchPosition(Vector3(5, 6, 0));
  m_Driver.PointerMove({700, 800});
  m_Driver.Step();
  EXPECT_EQ(m_Manager->touchPosition(), Vector3(5, 6, 0));

  m_Manager->EnableInputs(true);
  // No step lies between enabling and this read, so the pointer's position must show at once.
  EXPECT_EQ(m_Manager->touchPosition(), Vector3(700, 800, 0));
}

TEST_F(InputManagerTest, TouchesWithoutListenersDoNothing) {
  m_Manager->OnTouchDown.Remove(this);
  m_Manager->OnTouch.Remove(this);
  m_Manager->OnTouchUp.Remove(this);
  m_Driver.Tap({540, 400});
  EXPECT_FALSE(m_Manager->m_IsTouching);
}

}  // namespace
