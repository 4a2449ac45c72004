// Widget rectangles, canvas scaling, canvas groups and the draw order.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/UI.h"
#include "engine/Widget.h"
#include "engine/platform/headless/HeadlessDriver.h"

using namespace engine;

namespace {

// The four edges are compared one by one within a thousandth of a pixel, so a failure shows which
// edge is off. The checks don't stop the test, and the label tells which row of a table failed
// while the loop goes on to the next.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& label) {
  EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f) << label;
  EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f) << label;
  EXPECT_NEAR(actual.max.x, expected.max.x, 1e-3f) << label;
  EXPECT_NEAR(actual.max.y, expected.max.y, 1e-3f) << label;
}

// The defaults give a 100 × 100 box in the middle of its parent: both anchors and the pivot sit at
// one half and the offset is zero. A test names just the fields it changes, and designated
// initialisers have to follow the order of declaration here.
struct Placement {
  Vector2 anchorMin{0.5f};
  Vector2 anchorMax{0.5f};
  Vector2 pivot{0.5f};
  Vector2 position{0.0f};
  Vector2 size{100.0f};
  float scale = 1.0f;
};

class UILayoutTest : public ::testing::Test {
protected:
  // The screen size is static and outlives the fixture, so a test that changes it has to be undone
  // here. The expected pixels in the other tests rest on 1080 × 1920, where a canvas unit is one
  // pixel.
  void TearDown() override { Screen::SetSize(1080, 1920); }

  World& world() { return m_Driver.GetWorld(); }

  Canvas* MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
    Canvas* canvas = world().CreateGameObject(name)->AddComponent<Canvas>();
    canvas->SetSortOrder(sortOrder);
    return canvas;
  }
  // The parent can be any object, with or without a widget of its own. Scale is set on the
  // transform and not on the widget, so layout has to combine the two: the size delta is in
  // unscaled units and the scale then acts about the pivot.
  Widget* Place(GameObject& parent, const std::string& name, const Placement& p) {
    GameObject* object = world().CreateGameObject(name, &parent.GetTransform());
    Widget* w = object->AddComponent<Widget>();
    w->SetAnchors(p.anchorMin, p.anchorMax);
    w->SetPivot(p.pivot);
    w->SetAnchoredPosition(p.position);
    w->SetSizeDelta(p.size);
    object->GetTransform().SetLocalScale(Vector3(p.scale, p.scale, 1.0f));
    return w;
  }
  // The image goes on the same object as the widget that Place made, so the widget's rectangle is
  // the one the image fills.
  Image* PlaceImage(GameObject& parent, const std::string& name, const Placement& p = {}) {
    return Place(parent, name, p)->GetGameObject().AddComponent<Image>();
  }
  // Builds a new draw list on every call, so changes made since the last call show. Names come in
  // drawing order: what is listed later is painted on top.
  std::vector<std::string> DrawnNames() {
    std::vector<std::string> names;
    for (const UIDrawItem& item : UISystem::DrawList(world())) names.push_back(item.graphic->Name());
    return names;
  }

  // No build scenes are loaded, so what a test creates is what it finds again. The checks on the
  // length of the draw list and on the list of canvases depend on that. GoogleTest builds a new
  // fixture, and with it a new driver, for each test.
  HeadlessDriver m_Driver{HeadlessOptions{.loadBuildScenes = false}};
};

TEST_F(UILayoutTest, AnchorsPivotPositionAndScalePlaceTheRectangle) {
  // The expected numbers follow one rule. The size is the anchor box plus the size delta; the
  // pivot point is taken at the pivot's fraction of the anchor box and moved by the position; the
  // scaled size then spreads around it. For the bottom bar, 1080 - 20 gives a width of 1060, the
  // pivot point is (540, 30), and half the width to each side gives 10 to 1070. With a negative
  // width of -10 about x = 540, min.x becomes 545 and max.x 535: the edges cross and are not
  // swapped back.
  struct Case {
    const char* name;
    Placement placement;
    Rect expected;
  };
  // On the reference screen (1080 × 1920) one canvas unit is one pixel.
  const Case cases[] = {
      {"centred point anchor", {.size = {200, 100}}, {{440, 910}, {640, 1010}}},
      {"bottom-left corner",
       {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .position = {10, 20}, .size = {100, 50}},
       {{10, 20}, {110, 70}}},
      {"top-right corner, pivot at its own corner",
       {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .position = {-10, -10}, .size = {100, 100}},
       {{970, 1810}, {1070, 1910}}},
      {"full stretch", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}}, {{0, 0}, {1080, 1920}}},
      {"stretch with insets",
       {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-40, -100}},
       {{20, 50}, {1060, 1870}}},
      {"stretch: the pivot decides where the size delta is taken off",
       {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .pivot = {0, 1}, .size = {-40, -100}},
       {{0, 100}, {1040, 1920}}},
      {"bottom bar stretched across",
       {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .position = {0, 30}, .size = {-20, 150}},
       {{10, 30}, {1070, 180}}},
      {"anchor box inside the parent",
       {.anchorMin = {0.25f, 0.5f}, .anchorMax = {0.75f, 0.5f}, .size = {0, 80}},
       {{270, 920}, {810, 1000}}},
      {"scale grows away from a corner pivot",
       {.pivot = {0, 0}, .size = {100, 100}, .scale = 2},
       {{540, 960}, {740, 1160}}},
      {"scale shrinks about a centred pivot", {.size = {200, 200}, .scale = 0.5f}, {{490, 910}, {590, 1010}}},
      {"negative size is empty", {.size = {-10, 50}}, {{545, 935}, {535, 985}}},
  };
  Canvas* canvas = MakeCanvas();
  for (const Case& c : cases) {
    // The widgets of earlier rows stay on the canvas. Siblings don't influence one another's
    // rectangles, so one canvas serves the whole table.
    Widget* w = Place(canvas->GetGameObject(), c.name, c.placement);
    ExpectRect(w->ScreenRect(), c.expected, c.name);
  }
}

TEST_F(UILayoutTest, NestedWidgetsLayOutInTheirParentsRectangleAndScale) {
  Canvas* canvas = MakeCanvas();
  // A panel 400 × 200 at the canvas's bottom-left, scaled 2 about its bottom-left corner.
  Widget* panel = Place(canvas->GetGameObject(), "Panel",
                        {.anchorMin = {0, 0},
                         .anchorMax = {0, 0},
                         .pivot = {0, 0},
                         .position = {100, 100},
                         .size = {400, 200},
                         .scale = 2});
  // A badge in the panel's top-right corner.
  Placement corner{.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .position = {-10, -10}, .size = {50, 20}};
  // In panel units the badge's pivot is at (400 - 10, 200 - 10) = (390, 190) and its lower corner
  // at (340, 170). The panel starts at pixel 100 and doubles what is in it, so that corner lands
  // at (100 + 680, 100 + 340) = (780, 440), and the 50 × 20 badge covers 100 × 40 pixels.
  Widget* badge = Place(panel->GetGameObject(), "Badge", corner);
  // A transparent container (no Widget) between the panel and a second badge.
  GameObject* group = world().CreateGameObject("Group", &panel->GetTransform());
  // The group has no rectangle to anchor to, so layout has to look past it to the panel. With the
  // same placement as the badge, the result must be the same rectangle.
  Widget* inner = Place(*group, "Inner", corner);
  // A child that stretches over the badge, inset by 5 units.
  Widget* fill = Place(badge->GetGameObject(), "Fill", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-10, -10}});

  ExpectRect(panel->ScreenRect(), {{100, 100}, {900, 500}}, "panel");
  ExpectRect(badge->ScreenRect(), {{780, 440}, {880, 480}}, "badge");
  ExpectRect(inner->ScreenRect(), badge->ScreenRect(), "through a container");
  // Five units of inset are ten pixels here, because the panel's scale of 2 reaches its
  // grandchildren too: 780 + 10 = 790 and 880 - 10 = 870.
  ExpectRect(fill->ScreenRect(), {{790, 450}, {870, 470}}, "stretched grandchild");
  // The local rectangle stays in the widget's own units: 50 - 10 by 20 - 10, without the panel's
  // scale that makes it 80 × 20 on screen.
  EXPECT_EQ(fill->LocalRect().Size(), Vector2(40, 10));

  panel->SetAnchoredPosition({0, 0});  // children follow at once
  ExpectRect(badge->ScreenRect(), {{680, 340}, {780, 380}}, "after the panel moved");
}

TEST_F(UILayoutTest, CanvasScaleFollowsTheScreenByWidthHeightOrABlend) {
  // A match of 0 takes the scale from the width, 1 from the height. In between, the ratios are
  // blended as powers and not averaged: at 2160 × 1920 they are 2 and 1, and a match of 0.5 gives
  // the square root of 2, where a plain mean would give 1.5. At 1080 × 2400 the height alone gives
  // 2400 / 1920 = 1.25.
  struct Case {
    int width, height;
    float match;
    float scale;
  };
  const Case cases[] = {
      {1080, 1920, 0.0f, 1.0f},     {540, 960, 0.0f, 0.5f},
      {540, 960, 1.0f, 0.5f},       {2160, 1920, 0.0f, 2.0f},
      {2160, 1920, 1.0f, 1.0f},     {2160, 1920, 0.5f, std::sqrt(2.0f)},
      {1080, 2400, 0.0f, 1.0f},     {1080, 2400, 1.0f, 1.25f},
      {0, 0, 0.0f, 1.0f / 1080.0f},  // no screen yet: no division by zero
  };
  Canvas* canvas = MakeCanvas();
  Widget* w = Place(canvas->GetGameObject(), "Box", {.size = {200, 100}});
  for (const Case& c : cases) {
    std::string label = std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match);
    // The canvas and the box are made once and the box is not touched again, so its new rectangle
    // can only come from the canvas noticing the new screen size and match.
    Screen::SetSize(c.width, c.height);
    canvas->SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f) << label;
    // The box stays centred and keeps its size in canvas units.
    const Rect r = w->ScreenRect();
    // This matters for the 0 × 0 row, where a division by zero would show up as an infinity or a
    // NaN in the rectangle.
    EXPECT_TRUE(std::isfinite(r.min.x) && std::isfinite(r.max.y)) << label;
    EXPECT_NEAR(r.Width(), 200.0f * c.scale, 1e-3f) << label;
    EXPECT_NEAR(r.Height(), 100.0f * c.scale, 1e-3f) << label;
    // An empty screen counts as one pixel wide, which is why the expected scale there is 1 / 1080
    // and the expected centre 0.5 and not 0.
    EXPECT_NEAR(r.Center().x, std::max(1, c.width) * 0.5f, 1e-3f) << label;
  }
}

// Expanding keeps the whole reference size on screen, whatever the match.
TEST_F(UILayoutTest, AnExpandingCanvasNeverCutsTheReferenceSizeOff) {
  // Expanding takes the smaller of the two ratios. At 1080 × 1440 they are 1 and 0.75, so the
  // scale is 0.75 and the canvas measures 1440 × 1920 units: the spare room goes to the width. At
  // 1080 × 2340 the smaller ratio is 1 and the height grows instead.
  struct Case {
    int width, height;
    Vector2 size;  // the canvas in canvas units
  } cases[] = {
      {1080, 1920, {1080, 1920}},
      {1080, 2340, {1080, 2340}},
      {1080, 1440, {1440, 1920}},
      {540, 960, {1080, 1920}},
  };
  Canvas* canvas = MakeCanvas();
  canvas->SetExpand(true);
  for (const Case& c : cases) {
    Screen::SetSize(c.width, c.height);
    EXPECT_NEAR(canvas->Size().x, c.size.x, 1e-2f) << c.width << "x" << c.height;
    EXPECT_NEAR(canvas->Size().y, c.size.y, 1e-2f) << c.width << "x" << c.height;
  }
}

TEST_F(UILayoutTest, ScreenAndCanvasPointsConvertBothWays) {
  // Half the reference size gives a scale of 0.5. Multiplying and dividing by a power of two is
  // exact for these values, so the points below can be compared with EXPECT_EQ.
  Screen::SetSize(540, 960);
  Canvas* canvas = MakeCanvas();
  EXPECT_EQ(canvas->Size(), Vector2(1080, 1920));
  EXPECT_EQ(canvas->ScreenToCanvas({270, 480}), Vector2(540, 960));
  EXPECT_EQ(canvas->CanvasToScreen(canvas->ScreenToCanvas({13, 77})), Vector2(13, 77));
  // A widget placed in canvas units lands where the conversion says.
  Widget* w = Place(canvas->GetGameObject(), "Corner",
                    {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .position = {100, 200}});
  // Both sides should come to pixel (50, 100), so the layout and the conversion must use the same
  // scale and the same origin at the bottom left.
  EXPECT_EQ(w->ScreenRect().min, canvas->CanvasToScreen({100, 200}));
}

TEST_F(UILayoutTest, InvalidCanvasSettingsAreRefusedInCode) {
  Canvas* canvas = MakeCanvas();
  // The two setters treat bad input differently. A resolution with a zero side is dropped and the
  // former one kept, while a match out of range is clamped, so 3 becomes 1.
  canvas->SetReferenceResolution({0, 1920});
  canvas->SetMatchWidthOrHeight(3.0f);
  EXPECT_EQ(canvas->ReferenceResolution(), Vector2(1080, 1920));
  EXPECT_EQ(canvas->MatchWidthOrHeight(), 1.0f);
  // The reference size is a divisor in the scale, so a zero that got through could surface here.
  EXPECT_TRUE(std::isfinite(canvas->ScaleFactor()));
}

TEST_F(UILayoutTest, GroupAlphaMultipliesDownTheTreeUnlessAGroupIgnoresItsParents) {
  // The inner group's two flags are separate on purpose: a disabled group must neither apply its
  // own alpha nor cut off its parents, even when it is set to ignore them. That is the row with
  // 0.1, true and false, which expects the outer 0.5 unchanged.
  struct Case {
    const char* name;
    float outer, inner;
    bool innerIgnores, innerEnabled;
    float expected;
  };
  const Case cases[] = {
      {"both apply", 0.5f, 0.5f, false, true, 0.25f},
      {"opaque inner keeps the outer", 0.4f, 1.0f, false, true, 0.4f},
      {"inner ignores the outer", 0.5f, 0.8f, true, true, 0.8f},
      {"disabled inner has no effect", 0.5f, 0.1f, false, false, 0.5f},
      {"disabled inner does not cut the outer off", 0.5f, 0.1f, true, false, 0.5f},
      {"transparent outer hides everything", 0.0f, 1.0f, false, true, 0.0f},
  };
  for (const Case& c : cases) {
    Canvas* canvas = MakeCanvas();
    CanvasGroup* outer = canvas->GetGameObject().AddComponent<CanvasGroup>();
    outer->SetAlpha(c.outer);
    // Outer group on the canvas, a plain object, then the inner group two levels down.
    GameObject* between = world().CreateGameObject("Between", &canvas->GetTransform());
    // The object between has neither widget nor group, so the walk up from the leaf has to pass
    // through it to reach the outer group.
    Widget* panel = Place(*between, "Panel", {});
    CanvasGroup* inner = panel->GetGameObject().AddComponent<CanvasGroup>();
    inner->SetAlpha(c.inner);
    inner->SetIgnoreParentGroups(c.innerIgnores);
    inner->SetEnabled(c.innerEnabled);
    Image* image = PlaceImage(panel->GetGameObject(), "Leaf");
    image->SetColor({1, 1, 1, 0.5f});

    // The state holds the product of the groups alone, without the image's own alpha. In the first
    // row that is 0.5 × 0.5 = 0.25, and the draw colour checked next brings in the image's 0.5 to
    // give 0.125.
    EXPECT_NEAR(CanvasGroup::StateOf(image->GetGameObject()).alpha, c.expected, 1e-6f) << c.name;
    EXPECT_NEAR(image->DrawColor().a, 0.5f * c.expected, 1e-6f) << c.name;
    // The renderer's walk down the tree agrees with the walk up from the leaf.
    std::vector<UIDrawItem> items = UISystem::DrawList(world());
    // An assertion that ends the test, because the next line reads the first item. It also holds
    // for the row with an outer alpha of 0: a fully transparent image stays in the draw list.
    ASSERT_EQ(items.size(), 1u) << c.name;
    EXPECT_NEAR(items[0].color.a, 0.5f * c.expected, 1e-6f) << c.name;
    // The canvas has to be gone before the next row, or its leaf would be a second item in that
    // row's draw list.
    world().DestroyImmediate(&canvas->GetGameObject());
  }
}

// Once asked, a leaf's group state is kept: every change above it must reach it.
TEST_F(UILayoutTest, AKeptGroupStateFollowsEveryChangeAboveIt) {
  // The change is a std::function and not a plain function pointer because one of the rows
  // captures the fixture to reach the world.
  struct Case {
    const char* name;
    std::function<void(CanvasGroup& outer, GameObject& panel, Canvas& canvas)> change;
    float expected;
  };
  // The starting state is 0.5 in each row. A group that is disabled or destroyed, or that the
  // panel has left, stops counting, so the leaf returns to 1. A second group of 0.5 on the panel
  // multiplies to 0.25, and a change of another flag leaves the alpha at 0.5.
  const Case cases[] = {
      {"alpha set", [](CanvasGroup& outer, GameObject&, Canvas&) { outer.SetAlpha(0.2f); }, 0.2f},
      {"group disabled", [](CanvasGroup& outer, GameObject&, Canvas&) { outer.SetEnabled(false); }, 1.0f},
      {"group destroyed", [this](CanvasGroup& outer, GameObject&, Canvas&) { world().DestroyImmediate(&outer); }, 1.0f},
      {"panel moved out from under it",
       [](CanvasGroup&, GameObject& panel, Canvas&) { panel.GetTransform().SetParent(nullptr, false); }, 1.0f},
      {"a group added between",
       [](CanvasGroup&, GameObject& panel, Canvas&) { panel.AddComponent<CanvasGroup>()->SetAlpha(0.5f); }, 0.25f},
      {"interactable only", [](CanvasGroup& outer, GameObject&, Canvas&) { outer.SetInteractable(false); }, 0.5f},
  };
  for (const Case& c : cases) {
    Canvas* canvas = MakeCanvas();
    CanvasGroup* outer = canvas->GetGameObject().AddComponent<CanvasGroup>();
    outer->SetAlpha(0.5f);
    Widget* panel = Place(canvas->GetGameObject(), "Panel", {});
    Image* image = PlaceImage(panel->GetGameObject(), "Leaf");
    // This first question is what makes the leaf keep a state. Without it the check after the
    // change would compute the answer afresh and could not reveal a stale one.
    ASSERT_NEAR(CanvasGroup::StateOf(image->GetGameObject()).alpha, 0.5f, 1e-6f) << c.name;
    // One of the rows destroys the outer group here, so the pointer must not be used after this
    // call.
    c.change(*outer, panel->GetGameObject(), *canvas);
    EXPECT_NEAR(CanvasGroup::StateOf(image->GetGameObject()).alpha, c.expected, 1e-6f) << c.name;
    // The extra check is chosen by the row's name, so the two strings have to be changed together.
    // It shows that a kept state is renewed for the flags as well as for the alpha.
    if (std::string(c.name) == "interactable only") {
      EXPECT_FALSE(CanvasGroup::StateOf(image->GetGameObject()).interactable) << c.name;
    }
    // A panel that was moved to the root no longer goes away with the canvas. This must come
    // before the canvas is destroyed, since in the other rows the panel is destroyed along with it
    // and could no longer be asked for its parent.
    if (panel->GetTransform().Parent() == nullptr) world().DestroyImmediate(&panel->GetGameObject());
    world().DestroyImmediate(&canvas->GetGameObject());
  }
}

// A leaf's rectangle is kept between questions: each change above it, of
// whatever kind, shows in the next answer without a layout pass.
TEST_F(UILayoutTest, AKeptFrameFollowsEveryChangeAboveIt) {
  struct Tree {
    Canvas* canvas;
    Widget* panel;      // 400 × 400 at (100, 100), pivot at its bottom-left
    GameObject* box;    // no widget: the leaf lays out in the panel's rectangle
    Widget* leaf;       // 100 × 100 at the box's bottom-left corner
    Widget* elsewhere;  // 200 × 200 at (600, 600)
  };
  // Each change gets the whole tree and may alter a widget, the hierarchy, a canvas or the screen.
  // The expected rectangle is that of the leaf, which starts at (100, 100) to (200, 200).
  struct Case {
    const char* name;
    std::function<void(Tree&)> change;
    Rect expected;
  };
  const Placement corner{.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}};
  const Case cases[] = {
      {"the panel moved",
       [](Tree& t) {
         t.panel->SetAnchoredPosition({200, 100});
       },
       {{200, 100}, {300, 200}}},
      {"the panel scaled",
       [](Tree& t) {
         // The panel's pivot is its bottom-left corner, so that corner stays at (100, 100) while
         // the leaf in it grows from 100 to 200 pixels.
         t.panel->GetTransform().SetLocalScale({2, 2, 1});
       },
       {{100, 100}, {300, 300}}},
      {"a widget on the box (100 × 100, centred in the panel)",
       [](Tree& t) { t.box->AddComponent<Widget>(); },
       {{250, 250}, {350, 350}}},
      {"the same while a creation group holds its wake back",
       [this](Tree& t) {
         // The creation group is left open here on purpose, so that the leaf is asked while the
         // new widget has not yet woken. The loop closes it after the check. The new widget is 100
         // × 100 around the panel's centre at (300, 300), hence 250 to 350.
         world().BeginCreation();
         t.box->AddComponent<Widget>();
       },
       {{250, 250}, {350, 350}}},
      {"the same under an inactive panel, where it does not wake",
       [](Tree& t) {
         // The panel is made inactive before the widget is added; the other way round the widget
         // would wake first and the row would test nothing new.
         t.panel->GetGameObject().SetActive(false);
         t.box->AddComponent<Widget>();
       },
       {{250, 250}, {350, 350}}},
      {"one that never woke there, destroyed again",
       [this](Tree& t) {
         t.panel->GetGameObject().SetActive(false);
         Widget* asleep = t.box->AddComponent<Widget>();
         // Asking here makes the leaf keep a rectangle that depends on the sleeping widget.
         // Destroying that widget must then drop the kept answer, although it never woke.
         ExpectRect(t.leaf->ScreenRect(), {{250, 250}, {350, 350}}, "asked while it is there");
         world().DestroyImmediate(asleep);
       },
       {{100, 100}, {200, 200}}},
      {"the panel's widget destroyed", [this](Tree& t) { world().DestroyImmediate(t.panel); }, {{0, 0}, {100, 100}}},
      {"the leaf moved elsewhere",
       [](Tree& t) { t.leaf->GetTransform().SetParent(&t.elsewhere->GetTransform(), false); },
       {{600, 600}, {700, 700}}},
      {"the box moved elsewhere",
       [](Tree& t) { t.box->GetTransform().SetParent(&t.elsewhere->GetTransform(), false); },
       {{600, 600}, {700, 700}}},
      {"the canvas's reference halved",
       [](Tree& t) {
         // Halving the reference doubles the scale to 2, so all of the leaf's pixel coordinates
         // double.
         t.canvas->SetReferenceResolution({540, 960});
       },
       {{200, 200}, {400, 400}}},
      {"the screen doubled", [](Tree&) { Screen::SetSize(2160, 3840); }, {{200, 200}, {400, 400}}},
      {"a canvas above the canvas decides instead",
       [this](Tree& t) {
         Canvas* top = MakeCanvas("Top");
         top->SetReferenceResolution({540, 960});
         // Once nested, the canvas no longer uses its own reference of 1080 × 1920. The scale
         // comes from the top canvas, 1080 / 540 = 2.
         t.canvas->GetTransform().SetParent(&top->GetTransform(), false);
       },
       {{200, 200}, {400, 400}}},
  };
  for (const Case& c : cases) {
    Tree t{MakeCanvas(), nullptr, nullptr, nullptr, nullptr};
    t.panel =
        Place(t.canvas->GetGameObject(), "Panel",
              {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .position = {100, 100}, .size = {400, 400}});
    t.box = world().CreateGameObject("Box", &t.panel->GetTransform());
    t.leaf = Place(*t.box, "Leaf", corner);
    t.elsewhere =
        Place(t.canvas->GetGameObject(), "Elsewhere",
              {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .position = {600, 600}, .size = {200, 200}});
    // Checks the starting position and also makes the leaf keep its rectangle, so that the next
    // question can expose a stale one.
    ExpectRect(t.leaf->ScreenRect(), {{100, 100}, {200, 200}}, c.name);
    c.change(t);
    ExpectRect(t.leaf->ScreenRect(), c.expected, c.name);
    // Pairs with the BeginCreation call in the row whose name holds these words; renaming the row
    // would leave the group open. It must come after the check, because closing the group earlier
    // would let the widget wake.
    if (std::string(c.name).find("creation group") != std::string::npos) world().EndCreation();
    // Destroys from the root and not from the canvas, because one row puts the canvas under
    // another one, which would otherwise stay behind.
    world().DestroyImmediate(&t.canvas->GetTransform().Root().GetGameObject());
    // TearDown runs once after the whole loop, so the row that doubles the screen has to be undone
    // here for the rows that follow.
    Screen::SetSize(1080, 1920);
  }
}

TEST_F(UILayoutTest, InteractionFlagsCombineWithEveryGroupAbove) {
  Canvas* canvas = MakeCanvas();
  CanvasGroup* outer = canvas->GetGameObject().AddComponent<CanvasGroup>();
  Widget* panel = Place(canvas->GetGameObject(), "Panel", {});
  CanvasGroup* inner = panel->GetGameObject().AddComponent<CanvasGroup>();

  // The two flags travel separately: an outer group that is not interactable switches that off
  // below it and leaves the blocking of raycasts alone.
  outer->SetInteractable(false);
  EXPECT_FALSE(inner->EffectiveInteractable());
  EXPECT_TRUE(inner->EffectiveBlocksRaycasts());
  inner->SetIgnoreParentGroups(true);
  EXPECT_TRUE(inner->EffectiveInteractable());

  // The inner group has to listen to its parents again and the outer one be restored, so that the
  // next checks see the effect of the raycast flag by itself.
  inner->SetIgnoreParentGroups(false);
  outer->SetInteractable(true);
  inner->SetBlocksRaycasts(false);
  EXPECT_TRUE(inner->EffectiveInteractable());
  EXPECT_FALSE(inner->EffectiveBlocksRaycasts());
  EXPECT_TRUE(outer->EffectiveBlocksRaycasts());  // a child's group never reaches up
}

TEST_F(UILayoutTest, DrawOrderIsCanvasSortOrderThenParentsBeforeChildrenInSiblingOrder) {
  // The canvas that is to be drawn last is made first, so the expected order can't come from the
  // order of creation.
  Canvas* top = MakeCanvas("Top", 10);
  Canvas* bottom = MakeCanvas("Bottom", 0);
  PlaceImage(top->GetGameObject(), "TopImage");
  Image* a = PlaceImage(bottom->GetGameObject(), "A");
  PlaceImage(a->GetGameObject(), "A1");
  PlaceImage(bottom->GetGameObject(), "B");
  GameObject* hidden = &PlaceImage(bottom->GetGameObject(), "Hidden")->GetGameObject();
  // The inactive object keeps its place among its siblings but must not appear in the list.
  hidden->SetActive(false);

  EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"A", "A1", "B", "TopImage"}));

  a->GetTransform().SetSiblingIndex(1);  // A (and its child) now after B
  // The sort order outweighs everything inside the canvases: with -1 against 0, TopImage moves
  // from last to first.
  top->SetSortOrder(-1);
  EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"TopImage", "B", "A", "A1"}));

  top->SetEnabled(false);
  EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"B", "A", "A1"}));
}

TEST_F(UILayoutTest, ANestedCanvasIsPartOfItsParentsTree) {
  Canvas* root = MakeCanvas("Root", 0);
  Widget* panel = Place(root->GetGameObject(), "Panel", {.size = {200, 200}});
  // The order of 50 has no effect: a canvas below another is drawn as part of that one's tree and
  // is missing from the list of canvases.
  panel->GetGameObject().AddComponent<Canvas>()->SetSortOrder(50);
  Image* inside =
      PlaceImage(panel->GetGameObject(), "Inside", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});

  EXPECT_EQ(UISystem::Canvases(world()), std::vector<Canvas*>{root});
  EXPECT_EQ(DrawnNames(), std::vector<std::string>{"Inside"});
  // The image stretches over the panel, 200 × 200 around (540, 960), so the nested canvas leaves
  // the panel's rectangle in force.
  ExpectRect(inside->ScreenRect(), {{440, 860}, {640, 1060}}, "inside the nested canvas");
}

TEST_F(UILayoutTest, FillAmountIsClampedAndShapesTheFilledRectangle) {
  Canvas* canvas = MakeCanvas();
  Image* bar = PlaceImage(canvas->GetGameObject(), "Bar",
                          {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .size = {200, 100}});

  struct Amount {
    float in, out;
  };
  // NaN needs its own row because it fails every ordered comparison and could slip through a
  // simple clamp. It has to end up as 0, and infinity as 1.
  for (Amount a : {Amount{0.3f, 0.3f}, Amount{1.5f, 1.0f}, Amount{-0.2f, 0.0f},
                   Amount{std::numeric_limits<float>::quiet_NaN(), 0.0f}, Amount{INFINITY, 1.0f}}) {
    bar->SetFillAmount(a.in);
    EXPECT_EQ(bar->FillAmount(), a.out) << a.in;
  }

  struct Case {
    FillMethod method;
    int origin;
    Rect expected;
  };
  // With an amount of 0.25 the bar of 200 × 100 is filled over 50 units across or 25 upwards.
  // Origin 0 starts at the left or bottom edge, and origin 1 at the right or top, so the
  // horizontal fill then runs from 150 to 200. A radial fill keeps the full rectangle, since a
  // sector can't be expressed as one.
  const Case cases[] = {
      {FillMethod::NONE, 0, {{0, 0}, {200, 100}}},         {FillMethod::HORIZONTAL, 0, {{0, 0}, {50, 100}}},
      {FillMethod::HORIZONTAL, 1, {{150, 0}, {200, 100}}}, {FillMethod::VERTICAL, 0, {{0, 0}, {200, 25}}},
      {FillMethod::VERTICAL, 1, {{0, 75}, {200, 100}}},    {FillMethod::RADIAL_360, 2, {{0, 0}, {200, 100}}},
  };
  bar->SetFillAmount(0.25f);
  for (const Case& c : cases) {
    bar->SetFillMethod(c.method);
    bar->SetFillOrigin(c.origin);
    ExpectRect(bar->FilledScreenRect(), c.expected, "method " + std::to_string(static_cast<int>(c.method)));
  }
  bar->SetFillMethod(FillMethod::HORIZONTAL);
  // A horizontal fill has two ends, so an origin beyond them is clamped to the last one, 1.
  bar->SetFillOrigin(7);
  EXPECT_EQ(bar->FillOrigin(), 1);
}

}  // namespace
