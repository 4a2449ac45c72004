// The pointer over widgets: hit tests, presses and clicks, tints, toggles.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/RectMask.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "engine/UI.h"
#include "engine/Widget.h"
#include "engine/platform/headless/HeadlessDriver.h"

using namespace engine;

namespace {

// Records what game code sees of the pointer during its own update.
class PointerProbe : public Component {
public:
  // One entry is added per update, so the index in these lists is the number of frames since they
  // were last cleared. Tests compare whole lists to pin down the exact frame in which an answer
  // changes.
  std::vector<bool> m_OverUI;
  std::vector<bool> m_StartedOnUI;
  void Update() override {
    m_OverUI.push_back(UISystem::IsPointerOverUI());
    m_StartedOnUI.push_back(UISystem::PressStartedOnUI());
  }
};

class UIPointerTest : public ::testing::Test {
protected:
  // Member initialisers run before this body, so the driver and its world already exist when the
  // canvas is created.
  UIPointerTest() { m_Canvas = world().CreateGameObject("Canvas")->AddComponent<Canvas>(); }

  World& world() { return m_Driver.GetWorld(); }
  GameObject& canvas() { return m_Canvas->GetGameObject(); }

  // A widget centred on center (screen pixels: the canvas scale is 1).
  Widget* Box(GameObject& parentIn, const std::string& name, Vector2 center, Vector2 size = {200, 100}) {
    Widget* w = world().CreateGameObject(name, &parentIn.GetTransform())->AddComponent<Widget>();
    // Asks for the frame of the object and not for a widget on it, because the parent may be the
    // canvas, which gets no widget here.
    const Rect parent = Widget::FrameOf(parentIn).ScreenRect();
    // A new widget is anchored to the middle of its parent, so its position is the distance
    // between the two centres. A box for (700, 960) in a holder centred on (540, 960) gets (160,
    // 0). This holds while the parent is unscaled.
    w->SetAnchoredPosition(center - parent.Center());
    w->SetSizeDelta(size);
    return w;
  }
  Image* Panel(GameObject& parentIn, const std::string& name, Vector2 center, Vector2 size = {200, 100}) {
    return Box(parentIn, name, center, size)->GetGameObject().AddComponent<Image>();
  }
  Button* MakeButton(GameObject& parentIn, const std::string& name, Vector2 center, Vector2 size = {200, 100}) {
    Image* image = Panel(parentIn, name, center, size);
    Button* button = image->GetGameObject().AddComponent<Button>();
    // The name is captured by value because the listener outlives this call. Clicks are counted by
    // name, so buttons that share a name share a count.
    button->onClick.Add(this, [this, name] { ++m_Clicks[name]; });
    return button;
  }
  // Looking up a name that was never clicked inserts it with 0, so tests can ask for it without a
  // check.
  int Clicks(const std::string& name) { return m_Clicks[name]; }

  HeadlessDriver m_Driver{HeadlessOptions{.loadBuildScenes = false}};
  Canvas* m_Canvas = nullptr;
  std::map<std::string, int> m_Clicks;
};

TEST_F(UIPointerTest, PointerOverUIMeansAReachableRaycastTargetUnderThePoint) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, since the setups capture nothing and reach the holder
    // and the canvas through the image.
    void (*setup)(Image&);
    bool over;
  };
  const Case cases[] = {
      {"plain image", [](Image&) {}, true},
      {"fully transparent image still catches", [](Image& i) { i.SetColor(Color::Clear()); }, true},
      {"group at alpha 0 still catches",
       [](Image& i) { i.GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.0f); }, true},
      {"raycast target off", [](Image& i) { i.SetRaycastTarget(false); }, false},
      {"image disabled", [](Image& i) { i.SetEnabled(false); }, false},
      {"object inactive", [](Image& i) { i.GetGameObject().SetActive(false); }, false},
      {"group lets raycasts through",
       [](Image& i) {
         i.GetTransform().Parent()->GetGameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
       },
       false},
      {"group not interactable still blocks",
       [](Image& i) { i.GetGameObject().AddComponent<CanvasGroup>()->SetInteractable(false); }, true},
      {"clipped by a mask", [](Image& i) { i.GetTransform().Parent()->GetGameObject().AddComponent<RectMask>(); },
       false},
      {"canvas disabled", [](Image& i) { Canvas::RootOf(i.GetGameObject())->SetEnabled(false); }, false},
  };
  for (const Case& c : cases) {
    // The row that disables the canvas would spoil any row placed after it, so each turn starts by
    // enabling it again.
    m_Canvas->SetEnabled(true);
    // A small holder at the screen's centre; the image sticks out of it to the right.
    Widget* holder = Box(canvas(), "Holder", {540, 960}, {100, 100});
    // The image covers x from 550 to 850 and the holder 490 to 590. The point at x = 800 is
    // therefore on the image but outside the holder, so a mask on the holder cuts it off while a
    // group there still applies to it.
    Image* image = Panel(holder->GetGameObject(), "Image", {700, 960}, {300, 100});
    c.setup(*image);
    EXPECT_EQ(UISystem::IsPointerOverWidget({800, 960}), c.over) << c.name;
    // Guards against an answer that is always yes: in the rows that expect a hit, a point away
    // from the image must still miss.
    EXPECT_FALSE(UISystem::IsPointerOverWidget({100, 100})) << c.name << ": empty space";
    world().DestroyImmediate(&holder->GetGameObject());
  }
}

TEST_F(UIPointerTest, RaycastAllListsTargetsTopmostFirstAndTheTopmostIsHit) {
  Canvas* overlay = world().CreateGameObject("Overlay")->AddComponent<Canvas>();
  overlay->SetSortOrder(5);
  Image* back = Panel(canvas(), "Back", {540, 960}, {600, 600});
  Image* front = Panel(back->GetGameObject(), "Front", {540, 960});
  // The text shares the object with the Front image and was added after it, so it counts as lying
  // above that image.
  Text* label = front->GetGameObject().AddComponent<Text>();
  Image* sibling = Panel(canvas(), "Sibling", {540, 960});
  Image* popup = Panel(overlay->GetGameObject(), "Popup", {540, 960});
  // The main canvas is now the one enabled last; the overlay's higher sort order still wins.
  m_Canvas->SetEnabled(false);
  m_Canvas->SetEnabled(true);

  EXPECT_EQ(UISystem::RaycastAll({540, 960}), (std::vector<Graphic*>{popup, sibling, label, front, back}));
  // Back reaches up to y = 1260, while the other graphics end at 1010, so it is alone under this
  // point.
  EXPECT_EQ(UISystem::RaycastAll({540, 1200}), std::vector<Graphic*>{back});
  EXPECT_TRUE(UISystem::RaycastAll({10, 10}).empty());
  // The topmost, then the one below once it lets the pointer through: across
  // canvases, siblings, a child and its parent, and two graphics of one object.
  for (Graphic* top : std::vector<Graphic*>{popup, sibling, label, front, back}) {
    EXPECT_EQ(UISystem::Raycast(world(), {540, 960}), top) << top->Name();
    top->SetRaycastTarget(false);
  }
  EXPECT_EQ(UISystem::Raycast(world(), {540, 960}), nullptr);
}

TEST_F(UIPointerTest, AClickNeedsDownAndUpOverTheSameButton) {
  struct Case {
    const char* name;
    // A path of one point is a tap, with the press and the release in the same place.
    std::vector<Vector2> path;  // down at the first point, moves, up at the last
    int a, b;
  };
  // Button A covers x from 200 to 400 and y from 910 to 1010. The return point, onA + (50, 20) =
  // (350, 980), is still on it but differs from where the press began, so a click needs the same
  // button and not the same point.
  const Vector2 onA{300, 960}, onB{780, 960}, empty{540, 400};
  const std::vector<Case> cases = {
      {"tap", {onA}, 1, 0},
      {"down on A, up on B", {onA, onB}, 0, 0},
      {"down on A, up on empty space", {onA, empty}, 0, 0},
      {"down on empty space, up on A", {empty, onA}, 0, 0},
      {"off A and back before the release", {onA, empty, onA + Vector2(50, 20)}, 1, 0},
  };
  MakeButton(canvas(), "A", {300, 960});
  MakeButton(canvas(), "B", {780, 960});
  for (const Case& c : cases) {
    m_Clicks.clear();
    m_Driver.PointerDown(c.path.front());
    // Each event gets a frame of its own, so the press is handled before the pointer moves on.
    m_Driver.Step();
    // Starts at the second point because the press has already used the first; for a tap the loop
    // does nothing.
    for (size_t i = 1; i < c.path.size(); ++i) {
      m_Driver.PointerMove(c.path[i]);
      m_Driver.Step();
    }
    m_Driver.PointerUp(c.path.back());
    m_Driver.Step();
    EXPECT_EQ(Clicks("A"), c.a) << c.name;
    EXPECT_EQ(Clicks("B"), c.b) << c.name;
  }
  // A press and release inside one frame is a tap too.
  m_Clicks.clear();
  // Both events wait for the same Step. Handling just the latest pointer state would lose the
  // press, and with it the click.
  m_Driver.PointerDown(onB);
  m_Driver.PointerUp(onB);
  m_Driver.Step();
  EXPECT_EQ(Clicks("B"), 1);
}

TEST_F(UIPointerTest, GroupsDecideWhetherTheTopButtonTheOneBelowOrNeitherIsClicked) {
  struct Case {
    const char* name;
    void (*setup)(CanvasGroup&);
    // The expected clicks on the two buttons. Both are 0 when the top button catches the tap but
    // may not react, which differs from letting it through to the one below.
    int top, below;
  };
  const Case cases[] = {
      {"no effect", [](CanvasGroup&) {}, 1, 0},
      {"transparent", [](CanvasGroup& g) { g.SetAlpha(0.0f); }, 1, 0},
      {"raycasts pass through", [](CanvasGroup& g) { g.SetBlocksRaycasts(false); }, 0, 1},
      {"not interactable: blocks and ignores", [](CanvasGroup& g) { g.SetInteractable(false); }, 0, 0},
      {"not interactable but a child group ignores it",
       [](CanvasGroup& g) {
         // The child is the Top button, which exists by now because the setup runs after it was
         // made. Its own group ignores the parent and is interactable by default, so the tap
         // counts again.
         g.SetInteractable(false);
         g.GetTransform().GetChild(0)->GetGameObject().AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
       },
       1, 0},
      {"group disabled",
       [](CanvasGroup& g) {
         g.SetBlocksRaycasts(false);
         g.SetEnabled(false);
       },
       1, 0},
  };
  // Made once before the menus, so each menu is a later sibling and lies above it.
  MakeButton(canvas(), "Below", {540, 960});
  for (const Case& c : cases) {
    m_Clicks.clear();
    Widget* menu = Box(canvas(), "Menu", {540, 960}, {1080, 1920});
    CanvasGroup* group = menu->GetGameObject().AddComponent<CanvasGroup>();
    MakeButton(menu->GetGameObject(), "Top", {540, 960});
    c.setup(*group);
    m_Driver.Tap({540, 960});
    EXPECT_EQ(Clicks("Top"), c.top) << c.name;
    EXPECT_EQ(Clicks("Below"), c.below) << c.name;
    // A menu left behind would still hold a Top button over the same point and affect the next
    // row.
    world().DestroyImmediate(&menu->GetGameObject());
  }
}

TEST_F(UIPointerTest, LosingInteractionBetweenDownAndUpCancelsTheClick) {
  struct Case {
    const char* name;
    void (*revoke)(Button&);
  };
  const Case cases[] = {
      {"button", [](Button& b) { b.SetInteractable(false); }},
      {"group above",
       [](Button& b) {
         // The group is added in the middle of the press, so the button has to notice a new group
         // above it and not just a changed one.
         b.GetTransform().Parent()->GetGameObject().AddComponent<CanvasGroup>()->SetInteractable(false);
       }},
      {"button component disabled", [](Button& b) { b.SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    m_Clicks.clear();
    Widget* holder = Box(canvas(), "Holder", {540, 960}, {1080, 1920});
    Button* button = MakeButton(holder->GetGameObject(), "Go", {540, 960});
    m_Driver.PointerDown({540, 960});
    m_Driver.Step();
    // Makes sure the press really began. Without this a click count of 0 would also be reached by
    // a press that missed.
    EXPECT_TRUE(button->IsPressed()) << c.name;
    c.revoke(*button);
    m_Driver.PointerUp({540, 960});
    m_Driver.Step();
    EXPECT_EQ(Clicks("Go"), 0) << c.name;
    world().DestroyImmediate(&holder->GetGameObject());
  }
  // Not interactable from the start: a tap does nothing, and neither does Click().
  Button* off = MakeButton(canvas(), "Off", {540, 960});
  off->SetInteractable(false);
  m_Driver.Tap({540, 960});
  // Calling Click directly goes through the same check as the pointer, so code can't trigger a
  // button that is switched off.
  off->Click();
  EXPECT_EQ(Clicks("Off"), 0);
  off->SetInteractable(true);
  off->Click();
  EXPECT_EQ(Clicks("Off"), 1);
}

TEST_F(UIPointerTest, ATapOnAButtonSwitchedOffReachesItsLockedListenersOnlyWhenItsScreenTakesTaps) {
  struct Case {
    const char* name;
    void (*setup)(Button&);
    std::vector<Vector2> path;  // down at the first point, up at the last
    // At most one of the two counts is 1: a tap on an interactable button goes to the click
    // listeners, and one on a button that is switched off to the locked listeners.
    int clicks, lockedClicks;
  };
  const Vector2 on{540, 960}, off{540, 300};
  const Case cases[] = {
      {"interactable", [](Button&) {}, {on}, 1, 0},
      {"switched off", [](Button& b) { b.SetInteractable(false); }, {on}, 0, 1},
      {"switched off, up elsewhere", [](Button& b) { b.SetInteractable(false); }, {on, off}, 0, 0},
      {"switched off, down elsewhere", [](Button& b) { b.SetInteractable(false); }, {off, on}, 0, 0},
      {"its group takes no taps",
       [](Button& b) {
         // Both the button and the group above it are switched off. The group decides here: when
         // it takes no interaction, the locked listeners are not told either.
         b.SetInteractable(false);
         b.GetTransform().Parent()->GetGameObject().AddComponent<CanvasGroup>()->SetInteractable(false);
       },
       {on},
       0,
       0},
      {"disabled",
       [](Button& b) {
         // The button is switched off as in the rows above, so the missing locked click is due to
         // the disabled component.
         b.SetInteractable(false);
         b.SetEnabled(false);
       },
       {on},
       0,
       0},
  };
  for (const Case& c : cases) {
    m_Clicks.clear();
    Widget* holder = Box(canvas(), "Holder", on, {1080, 400});
    Button* button = MakeButton(holder->GetGameObject(), "Go", on);
    // Declared inside the loop so that each row counts from 0. The listener holds a reference to
    // it, and its button is destroyed with the holder before the variable goes out of scope.
    int locked = 0;
    button->onLockedClick.Add(this, [&locked] { ++locked; });
    c.setup(*button);
    m_Driver.PointerDown(c.path.front());
    m_Driver.Step();
    m_Driver.PointerUp(c.path.back());
    m_Driver.Step();
    EXPECT_EQ(Clicks("Go"), c.clicks) << c.name;
    EXPECT_EQ(locked, c.lockedClicks) << c.name;
    world().DestroyImmediate(&holder->GetGameObject());
  }
}

TEST_F(UIPointerTest, TheTargetGraphicIsTintedByTheButtonsState) {
  Button* button = MakeButton(canvas(), "Go", {540, 960});
  Image* image = button->GetComponent<Image>();
  image->SetColor({1.0f, 0.5f, 0.0f, 1.0f});
  // The tints are for the normal, pressed and disabled states, in that order. White leaves the
  // image's colour as it is.
  button->SetColors(Color::White(), {0.5f, 0.5f, 0.5f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.25f});
  // The button was never given a target, so it must have found the image on its own object.
  ASSERT_EQ(button->TargetGraphic(), image);

  m_Driver.PointerDown({540, 960});
  m_Driver.Step();
  EXPECT_EQ(button->State(), SelectionState::PRESSED);
  EXPECT_EQ(image->DrawColor(), Color(0.5f, 0.25f, 0.0f, 1.0f));  // the tint multiplies the colour
  // While the press is held, leaving the button takes the pressed look away and coming back
  // restores it; the press itself is not given up.
  m_Driver.PointerMove({100, 100});
  m_Driver.Step();
  EXPECT_EQ(button->State(), SelectionState::NORMAL);
  m_Driver.PointerMove({540, 960});
  m_Driver.Step();
  EXPECT_EQ(button->State(), SelectionState::PRESSED);
  m_Driver.PointerUp({540, 960});
  m_Driver.Step();
  EXPECT_EQ(image->DrawColor(), Color(1.0f, 0.5f, 0.0f, 1.0f));

  // A group above turning interaction off shows by the end of the frame.
  canvas().AddComponent<CanvasGroup>()->SetInteractable(false);
  // No pointer event precedes this step, so the button has to follow its groups in the ordinary
  // course of a frame. The disabled tint then multiplies the alpha to 1 × 0.25.
  m_Driver.Step();
  EXPECT_EQ(button->State(), SelectionState::DISABLED);
  EXPECT_EQ(image->DrawColor(), Color(1.0f, 0.5f, 0.0f, 0.25f));
  EXPECT_EQ(image->GetColor(), Color(1.0f, 0.5f, 0.0f, 1.0f));  // the authored colour stays
}

TEST_F(UIPointerTest, PressStartedOnUIHoldsEvenWhenTheTapHidesTheMenu) {
  PointerProbe* probe = world().CreateGameObject("Game")->AddComponent<PointerProbe>();
  Button* play = MakeButton(canvas(), "Play", {540, 960});
  // A second listener next to the counting one, so the click is counted and the menu hidden by the
  // same tap.
  play->onClick.Add(this, [this] { canvas().SetActive(false); });
  // Lets the probe and the button run for a frame first. The lists are then cleared so that entry
  // 0 belongs to the press.
  m_Driver.Step();
  probe->m_OverUI.clear();
  probe->m_StartedOnUI.clear();

  m_Driver.Tap({540, 960});  // down frame, up frame (the menu hides)
  m_Driver.Step();
  EXPECT_EQ(Clicks("Play"), 1);
  // In the release frame the menu is already hidden, yet the press still counts as started on the
  // UI, so game code doesn't take the release for its own. One frame later it is over.
  EXPECT_EQ(probe->m_StartedOnUI, (std::vector<bool>{true, true, false}));
  // The second entry is already false, which shows that the click is handled before the
  // components' Update in the same frame.
  EXPECT_EQ(probe->m_OverUI, (std::vector<bool>{true, false, false}));

  // With the menu gone, the next touch starts on the game.
  probe->m_StartedOnUI.clear();
  // The two entries expected afterwards are for the frames of the press and the release.
  m_Driver.Tap({540, 960});
  EXPECT_EQ(probe->m_StartedOnUI, (std::vector<bool>{false, false}));
}

TEST_F(UIPointerTest, AButtonGoneDuringItsPressOrItsClickEndsCleanly) {
  Button* doomed = MakeButton(canvas(), "Doomed", {540, 960});
  m_Driver.PointerDown({540, 960});
  m_Driver.Step();
  // Destroy, unlike DestroyImmediate, lets the following Step remove the object while the pointer
  // is still down. The release then comes with no button left to receive it.
  world().Destroy(&doomed->GetGameObject());
  m_Driver.Step();
  m_Driver.PointerUp({540, 960});
  m_Driver.Step();
  EXPECT_EQ(Clicks("Doomed"), 0);

  Button* self = MakeButton(canvas(), "Self", {540, 960});
  // The button destroys itself from inside its own click, so nothing of it may be needed once the
  // listeners have run. The second tap meets empty space and the count stays at 1.
  self->onClick.Add(this, [this, self] { world().DestroyImmediate(&self->GetGameObject()); });
  m_Driver.Tap({540, 960});
  EXPECT_EQ(Clicks("Self"), 1);
  m_Driver.Tap({540, 960});
  EXPECT_EQ(Clicks("Self"), 1);
}

TEST_F(UIPointerTest, AToggleFlipsOnTapAndShowsItsGraphicWhileOn) {
  Image* box = Panel(canvas(), "Sound", {540, 960});
  Image* check = Panel(box->GetGameObject(), "Check", {540, 960}, {50, 50});
  // The check mark lies over the point that is tapped and is drawn above the box. With its raycast
  // target off, the hit goes to the box, which carries the toggle.
  check->SetRaycastTarget(false);
  Toggle* toggle = box->GetGameObject().AddComponent<Toggle>();
  toggle->SetGraphic(check);
  std::vector<bool> heard;
  toggle->onValueChanged.Add(this, [&](bool on) { heard.push_back(on); });

  // The toggle starts switched off, and handing it the graphic has to apply that state at once,
  // without waiting for a frame.
  EXPECT_FALSE(check->IsEnabled());
  m_Driver.Tap({540, 960});
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_TRUE(check->IsEnabled());
  m_Driver.Tap({540, 960});
  // Switches the toggle on silently after the second tap had switched it off. The next call asks
  // for the value it already has, so the list stays at the two taps, while the graphic still
  // follows the silent change.
  toggle->SetIsOnWithoutNotify(true);
  toggle->SetIsOn(true);  // no change, no notification
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  EXPECT_TRUE(check->IsEnabled());
}

}  // namespace
