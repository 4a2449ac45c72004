// Layout groups, content-size fitters, layout elements and the safe area, as
// authored in templates.

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/Canvas.h"
#include "engine/ContentSizeFitter.h"
#include "engine/LayoutElement.h"
#include "engine/LayoutGroup.h"
#include "engine/LayoutRebuilder.h"
#include "engine/Template.h"
#include "engine/Text.h"
#include "engine/Widget.h"
#include "engine/platform/headless/HeadlessDriver.h"

using namespace engine;
using Json = nlohmann::json;

namespace {

// Builds small widget trees from JSON, runs the layout pass over them and compares the resulting
// screen rectangles with numbers worked out by hand. Node and Box put the JSON together, with the
// Widget ahead of the other components; Build wraps the tree in a canvas, keeps that canvas in
// m_Canvas and runs one pass. From then on W and R look widgets up by their path below the canvas,
// so they need a Build first. A test that changes something calls Relayout before it reads a
// position a group has to work out, and Settle when earlier changes must be used up first.
Json Node(const std::string& name, Json widget, Json extra = Json::array(), Json children = Json::array()) {
  widget["type"] = "Widget";
  Json components = Json::array({widget});
  for (const Json& c : extra) components.push_back(c);
  return {{"name", name}, {"components", components}, {"children", children}};
}

// Only the size is given, so anchors and pivot stay at their defaults. With both anchors at one
// point the size delta is the size itself.
Json Box(float w, float h) { return {{"m_SizeDelta", {w, h}}}; }

class UILayoutGroupTest : public ::testing::Test {
protected:
  // The screen's size and insets are static and outlive the fixture. Some tests below change them,
  // and without this reset the later tests would measure against another screen, depending on the
  // order they run in.
  void TearDown() override {
    Screen::SetSize(1080, 1920);
    Screen::SetSafeAreaInsets({});
  }
  // A 1080 × 1920 canvas holding root; the layout pass runs once.
  GameObject* Build(const Json& root) {
    Json canvas = {{"name", "Canvas"}, {"components", Json::array({{{"type", "Canvas"}}})}, {"children", {root}}};
    // Each Build replaces m_Canvas but does not destroy the canvas before it, so tests that build
    // in a loop destroy theirs at the end of each round.
    m_Canvas = Template("Tests/Layout", canvas).Instantiate(m_Driver.GetWorld());
    // An ASSERT cannot be used here, because it returns without a value and this function returns
    // a pointer.
    EXPECT_NE(m_Canvas, nullptr);
    Relayout();
    return m_Canvas;
  }
  void Relayout() { LayoutRebuilder::Rebuild(m_Driver.GetWorld()); }
  // Passes until nothing moves any more (what a group writes is read again
  // in the next pass), so that a test's change is the only news.
  void Settle() {
    // This is a fixed count, not a check that layout has come to rest. The trees here nest two
    // groups at most; look at the number again when adding a deeper one.
    for (int pass = 0; pass < 4; ++pass) Relayout();
  }
  // The path leaves out the canvas itself, as in "Group/A", and has to name an existing object
  // with a Widget, since both lookups are dereferenced.
  Widget& W(const std::string& path) {
    return *m_Canvas->GetTransform().Find(path)->GetGameObject().GetComponent<Widget>();
  }
  // Canvas units with the origin at the bottom-left (1 unit per pixel here).
  Rect R(const std::string& path) { return W(path).ScreenRect(); }

  HeadlessDriver m_Driver{HeadlessOptions{.loadBuildScenes = false}};
  GameObject* m_Canvas = nullptr;
};

// Along its direction a group aligns the children as one block; across it, each child is aligned
// alone. In the centred row the block leaves 560 - 180 = 380 free, so it starts at 10 + 190 = 200.
// The height inside the padding is 400 - 20 - 40 = 340: A leaves 240 and rises by 120, B leaves
// 280 and rises by 140.
TEST_F(UILayoutGroupTest, RowsAndColumnsPlaceTheirChildrenWithPaddingSpacingAndAlignment) {
  struct Case {
    const char* name;
    bool vertical;
    Json alignment;
    // Expected bottom-left corners of the two children inside a 600 × 400 group at (0, 0).
    Vector2 first, second;
  } cases[] = {
      // Row: 10 left, 100 + 20 spacing; the block of 180 sits in 600 - 10 - 30 = 560.
      {"row left, bottom", false, {0, 0}, {10, 40}, {130, 40}},
      {"row centred", false, {0.5, 0.5}, {10 + 190, 40 + 120}, {130 + 190, 40 + 140}},
      {"row right, top", false, {1, 1}, {10 + 380, 400 - 20 - 100}, {130 + 380, 400 - 20 - 60}},
      // Column: the first child on top, 20 below the top padding.
      {"column left, top", true, {0, 1}, {10, 400 - 20 - 100}, {10, 400 - 20 - 100 - 20 - 60}},
      {"column right, bottom", true, {1, 0}, {600 - 30 - 100, 40 + 60 + 20}, {600 - 30 - 60, 40}},
  };
  for (const Case& c : cases) {
    // The padding is in the order left, right, top, bottom. In the alignment 0 is left or bottom
    // and 1 is right or top.
    Json group = {{"type", "LayoutGroup"},
                  {"m_Vertical", c.vertical},
                  {"m_Spacing", 20},
                  {"m_Padding", {10, 30, 20, 40}},
                  {"m_ChildAlignment", c.alignment}};
    // Anchors and pivot at zero put the group's corner on the canvas origin, so the expected
    // numbers can be read as positions within the group.
    Json root = Node(
        "Group", {{"m_AnchorMin", {0, 0}}, {"m_AnchorMax", {0, 0}}, {"m_Pivot", {0, 0}}, {"m_SizeDelta", {600, 400}}},
        Json::array({group}),
        Json::array(
            {Node("A", Box(100, 100)), Node("B", Box(60, 60)),
             Node("Skipped", Box(500, 500), Json::array({{{"type", "LayoutElement"}, {"m_IgnoreLayout", true}}}))}));
    Build(root);
    EXPECT_EQ(R("Group/A").min, c.first) << c.name;
    EXPECT_EQ(R("Group/B").min, c.second) << c.name;
    EXPECT_EQ(R("Group/A").Size(), Vector2(100, 100)) << c.name << ": the group does not control sizes";
    // The centre of the 600 × 400 group is where this child's default anchors put it. Had the row
    // counted it, A and B would have moved as well.
    EXPECT_EQ(R("Group/Skipped").Center(), Vector2(300, 200)) << c.name << ": ignoring layout keeps its place";
    // Leaves the world empty for the next case; m_Canvas is not to be used again until Build sets
    // it.
    m_Driver.GetWorld().DestroyImmediate(m_Canvas);
  }
}

// The currency counter's case: a pill anchored at the top-right corner whose
// number lengthens grows to the left and never past its right edge.
TEST_F(UILayoutGroupTest, AFittedRowGrowsFromItsPivotWithTheMeasuredText) {
  // The right edge is held by the anchor and pivot at x = 1 with an offset of -40, so it stays at
  // 1080 - 40 = 1040 whatever the width. The fitter's mode 2 takes the preferred width, and the
  // group sets the number's width from its text, replacing the authored 0.
  Json pill = Node("Pill",
                   {{"m_AnchorMin", {1, 1}},
                    {"m_AnchorMax", {1, 1}},
                    {"m_Pivot", {1, 0.5}},
                    {"m_AnchoredPosition", {-40, -100}},
                    {"m_SizeDelta", {10, 110}}},
                   Json::array({{{"type", "LayoutGroup"},
                                 {"m_Spacing", 16},
                                 {"m_Padding", {24, 30, 0, 0}},
                                 {"m_ChildAlignment", {0, 0.5}},
                                 {"m_ControlChildWidth", true}},
                                {{"type", "ContentSizeFitter"}, {"m_HorizontalFit", 2}}}),
                   Json::array({Node("Coin", Box(86, 86)),
                                Node("Amount", Box(0, 100),
                                     Json::array({{{"type", "Text"}, {"m_Text", "0"}, {"m_FontSize", 72}}}))}));
  Build(pill);
  Text& amount = *W("Pill/Amount").GetComponent<Text>();
  float previousLeft = R("Pill").min.x;
  for (const char* number : {"1155", "50964", "9999999"}) {
    amount.SetText(number);
    // One pass has to be enough for the new text to be measured, the row summed and the pill
    // resized.
    Relayout();
    const Rect rect = R("Pill");
    EXPECT_FLOAT_EQ(rect.max.x, 1080.0f - 40.0f) << number << ": the right edge stays";
    EXPECT_LT(rect.min.x, previousLeft) << number << ": it grows to the left";
    previousLeft = rect.min.x;
    EXPECT_NEAR(R("Pill/Amount").Width(), amount.PreferredSize().x, 1e-3f) << number;
    // Left padding, coin, spacing, text and right padding: 156 plus the width of the text.
    EXPECT_NEAR(rect.Width(), 24 + 86 + 16 + amount.PreferredSize().x + 30, 1e-2f) << number;
    EXPECT_TRUE(amount.FitsAt(amount.SmallestSize(), R("Pill/Amount").Size())) << number;
    EXPECT_LE(R("Pill/Coin").max.x, R("Pill/Amount").min.x) << number << ": the coin never covers the number";
  }
}

// Seven cells in three columns need three rows, the last with a single cell. The cells are
// authored as 10 × 10 and the grid gives them its own cell size.
TEST_F(UILayoutGroupTest, AGridFillsRowsFromTheTopLeftAndReportsItsHeight) {
  Json children = Json::array();
  for (int i = 0; i < 7; ++i) children.push_back(Node("Cell" + std::to_string(i), Box(10, 10)));
  Json grid =
      Node("Grid", {{"m_AnchorMin", {0, 1}}, {"m_AnchorMax", {1, 1}}, {"m_Pivot", {0.5, 1}}, {"m_SizeDelta", {0, 100}}},
           Json::array({{{"type", "GridLayoutGroup"},
                         {"m_CellSize", {200, 150}},
                         {"m_Spacing", {30, 20}},
                         {"m_Columns", 3},
                         {"m_Padding", {0, 0, 10, 0}},
                         {"m_ChildAlignment", {0.5, 1}}},
                        {{"type", "ContentSizeFitter"}, {"m_VerticalFit", 2}}}),
           children);
  // The grid's pivot is on its top edge, so when the fitter raises its height from 100 to 500 the
  // top stays at 1920 and the rows extend downwards.
  Build(grid);
  // Three columns of 200 with 30 between: 660 wide, centred in 1080.
  EXPECT_EQ(R("Grid/Cell0").min, Vector2(210, 1920 - 10 - 150));
  EXPECT_EQ(R("Grid/Cell2").max.x, 1080.0f - 210.0f);
  EXPECT_EQ(R("Grid/Cell3").max.y, 1920.0f - 10 - 150 - 20);
  // The lone cell of the last row starts at the first column's 210 and is not centred on its own.
  EXPECT_EQ(R("Grid/Cell6").min, Vector2(210, 1920 - 10 - 3 * 150 - 2 * 20));
  EXPECT_EQ(R("Grid/Cell6").Size(), Vector2(200, 150));
  EXPECT_FLOAT_EQ(R("Grid").Height(), 10 + 3 * 150 + 2 * 20) << "the page is as tall as its rows";
}

// Three ways to arrive at a child's height: Sized is 50 high but prefers 120, Floor is 20 high and
// is raised to its minimum of 80, and Hidden has no layout element and counts with its box of 400.
TEST_F(UILayoutGroupTest, LayoutElementsAndInactiveChildrenShapeTheGroupsPreferredSize) {
  Json column = Node(
      "Column", {{"m_SizeDelta", {300, 10}}},
      Json::array({{{"type", "LayoutGroup"}, {"m_Vertical", true}, {"m_Spacing", 10}, {"m_ControlChildHeight", true}},
                   {{"type", "ContentSizeFitter"}, {"m_VerticalFit", 2}}}),
      Json::array({Node("Sized", Box(50, 50), Json::array({{{"type", "LayoutElement"}, {"m_PreferredHeight", 120}}})),
                   Node("Floor", Box(50, 20), Json::array({{{"type", "LayoutElement"}, {"m_MinHeight", 80}}})),
                   Node("Hidden", Box(50, 400))}));
  Build(column);
  EXPECT_FLOAT_EQ(R("Column").Height(), 120 + 10 + 80 + 10 + 400);
  // The sum drops from 620 to 210, which is 410 less: the child's 400 and the gap of 10 before it.
  W("Column/Hidden").GetGameObject().SetActive(false);
  Relayout();
  EXPECT_FLOAT_EQ(R("Column").Height(), 120 + 10 + 80) << "an inactive child takes no room";
  EXPECT_FLOAT_EQ(R("Column/Sized").Height(), 120);
  EXPECT_FLOAT_EQ(R("Column/Floor").Height(), 80);
}

// A pass only lays out again what changed since the last: each kind of change
// a row reads must reach it.
TEST_F(UILayoutGroupTest, ARowPlacesItsChildrenAgainAfterEachChangeItReads) {
  // Only the children listed in left are checked; one that was destroyed must not be listed,
  // because R could not find it.
  struct Case {
    const char* name;
    std::function<void()> change;
    std::vector<std::pair<const char*, float>> left;  // children's left edges afterwards
  };
  World& world = m_Driver.GetWorld();
  // The case table is filled before the first Build, while m_Canvas is still null. The changes
  // therefore look their widgets up when they run, and find those of the row built for their own
  // case.
  auto row = [this]() -> GameObject& { return m_Canvas->GetTransform().Find("Row")->GetGameObject(); };
  // Every case starts from A at 0 to 100, B at 110 to 160 and C at 170 to 250. With B resized to
  // 150 it ends at 260, so C starts at 270; with C moved first it ends at 80, so A starts at 90
  // and B at 200.
  const Case cases[] = {
      {"B resized",
       [this] {
         W("Row/B").SetSizeDelta({150, 50});
       },
       {{"A", 0}, {"B", 110}, {"C", 270}}},
      {"B switched off", [this] { W("Row/B").GetGameObject().SetActive(false); }, {{"A", 0}, {"C", 110}}},
      {"B switched off with its widget disabled, which hears nothing of it",
       [this] {
         W("Row/B").SetEnabled(false);
         // Uses up whatever disabling the widget caused, so the pass after the change can react
         // only to the object being switched off.
         Settle();
         W("Row/B").GetGameObject().SetActive(false);
       },
       {{"A", 0}, {"C", 110}}},
      {"C moved first", [this] { W("Row/C").GetTransform().SetSiblingIndex(0); }, {{"C", 0}, {"A", 90}, {"B", 200}}},
      {"a child added",
       [&] {
         world.CreateGameObject("D", &row().GetTransform())->AddComponent<Widget>()->SetSizeDelta({40, 40});
       },
       {{"A", 0}, {"D", 260}}},
      {"A destroyed", [&] { world.DestroyImmediate(&W("Row/A").GetGameObject()); }, {{"B", 0}, {"C", 60}}},
      {"B ignores layout",
       [this] { W("Row/B").GetGameObject().AddComponent<LayoutElement>()->SetIgnoreLayout(true); },
       {{"A", 0}, {"C", 110}}},
      {"the spacing widened",
       [&] { row().GetComponent<LayoutGroup>()->SetSpacing(20); },
       {{"A", 0}, {"B", 120}, {"C", 190}}},
      {"A moved by hand",
       [this] {
         // The group owns its children's positions, so the next pass puts A back at 0.
         W("Row/A").SetAnchoredPosition({500, 0});
       },
       {{"A", 0}, {"B", 110}}},
  };
  for (const Case& c : cases) {
    Build(Node("Row",
               {{"m_AnchorMin", {0, 0}}, {"m_AnchorMax", {0, 0}}, {"m_Pivot", {0, 0}}, {"m_SizeDelta", {600, 200}}},
               Json::array({{{"type", "LayoutGroup"}, {"m_Spacing", 10}, {"m_ChildAlignment", {0, 0}}}}),
               Json::array({Node("A", Box(100, 100)), Node("B", Box(50, 50)), Node("C", Box(80, 80))})));
    Settle();
    // Confirms the starting row, 100 + 10 + 50 + 10 = 170, before anything changes. A wrong start
    // ends the whole test, including the cases that follow.
    ASSERT_EQ(R("Row/C").min.x, 170.0f) << c.name;
    c.change();
    // A single pass on purpose: Settle here would hide a change that reaches the row late.
    Relayout();
    for (const auto& [child, left] : c.left)
      EXPECT_EQ(R(std::string("Row/") + child).min.x, left) << c.name << ": " << child;
    world.DestroyImmediate(m_Canvas);
  }
}

// A column measures its row from the row's own children: a change two levels
// down resizes the fitted column.
TEST_F(UILayoutGroupTest, AGrandchildsSizeReachesTheFittedColumnAboveItsRow) {
  // The row's own box is 10 high and the column does not control heights, so a result of 50 can
  // only come from measuring the cell inside the row.
  Json column = Node(
      "Column", {{"m_SizeDelta", {300, 10}}},
      Json::array(
          {{{"type", "LayoutGroup"}, {"m_Vertical", true}}, {{"type", "ContentSizeFitter"}, {"m_VerticalFit", 2}}}),
      Json::array({Node("Row", Box(300, 10), Json::array({{{"type", "LayoutGroup"}}}),
                        Json::array({Node("Cell", Box(50, 50),
                                          Json::array({{{"type", "LayoutElement"}, {"m_PreferredHeight", 50}}}))}))}));
  Build(column);
  Settle();
  EXPECT_FLOAT_EQ(R("Column").Height(), 50);
  W("Column/Row/Cell").GetComponent<LayoutElement>()->SetPreferredSize(-1, 120);
  Relayout();
  EXPECT_FLOAT_EQ(R("Column").Height(), 120);
  // The element last asked for 120, so a return to 50 shows that the cell's box is measured and no
  // earlier answer is kept.
  W("Column/Row/Cell").GetComponent<LayoutElement>()->SetEnabled(false);
  Relayout();
  EXPECT_FLOAT_EQ(R("Column").Height(), 50) << "without its element the cell measures its own box";
}

// The column gives the label its width and then its height, measured at the
// width the label had: the next pass measures again at the new width, and
// after that nothing moves.
TEST_F(UILayoutGroupTest, ALabelWrappingAtTheWidthItsColumnGivesItSettlesOnTheNextPass) {
  Json column = Node("Column", {{"m_SizeDelta", {400, 10}}},
                     Json::array({{{"type", "LayoutGroup"},
                                   {"m_Vertical", true},
                                   {"m_ControlChildWidth", true},
                                   {"m_ControlChildHeight", true}}}),
                     Json::array({Node("Label", Box(2000, 10),
                                       Json::array({{{"type", "Text"},
                                                     {"m_Text", "one two three four five six seven eight nine ten"},
                                                     {"m_FontSize", 40}}}))}));
  Build(column);
  // Build ran the first pass, which set the width to 400 but measured the height at the authored
  // 2000. This second pass measures at 400.
  Relayout();
  const Text& label = *W("Column/Label").GetComponent<Text>();
  const float wrapped = label.PreferredSize(400).y;
  // If the text fitted on one line at 400, both widths would give the same height and the checks
  // below would show nothing.
  ASSERT_GT(wrapped, label.PreferredSize().y * 1.5f) << "the text needs more than one line at 400";
  EXPECT_FLOAT_EQ(R("Column/Label").Width(), 400);
  EXPECT_FLOAT_EQ(R("Column/Label").Height(), wrapped);
  // A third pass must leave the height alone; otherwise the label would keep changing from pass to
  // pass.
  Relayout();
  EXPECT_FLOAT_EQ(R("Column/Label").Height(), wrapped);
}

TEST_F(UILayoutGroupTest, AStretchedRowFollowsTheScreen) {
  Build(Node("Row", {{"m_AnchorMin", {0, 0}}, {"m_AnchorMax", {1, 0}}, {"m_Pivot", {0, 0}}, {"m_SizeDelta", {0, 100}}},
             Json::array({{{"type", "LayoutGroup"}, {"m_ChildAlignment", {1, 0}}}}),
             Json::array({Node("A", Box(100, 100))})));
  // Matching the height keeps the scale at 1 when only the width of the screen changes, so the
  // canvas really becomes 1440 units wide. Matched by width, the scale would grow instead and the
  // row would keep its width in units.
  m_Canvas->GetComponent<Canvas>()->SetMatchWidthOrHeight(1);
  Relayout();
  EXPECT_FLOAT_EQ(R("Row/A").min.x, 980);
  Screen::SetSize(1440, 1920);  // one pixel a unit still, by the height
  Relayout();
  // The row is as wide as the canvas and aligned to the right, so A starts at 1440 - 100 = 1340,
  // up from 1080 - 100 = 980.
  EXPECT_FLOAT_EQ(R("Row/A").min.x, 1340);
}

// Corner and Backdrop share a parent that fills the screen, and only Corner sets m_SafeArea, so
// the difference between them comes from that flag.
TEST_F(UILayoutGroupTest, SafeAreaWidgetsStayClearOfTheInsets) {
  Json root = Node(
      "Screen", {{"m_AnchorMin", {0, 0}}, {"m_AnchorMax", {1, 1}}, {"m_SizeDelta", {0, 0}}}, Json::array(),
      Json::array({Node("Corner", {{"m_AnchorMin", {1, 1}},
                                   {"m_AnchorMax", {1, 1}},
                                   {"m_Pivot", {1, 1}},
                                   {"m_SizeDelta", {200, 100}},
                                   {"m_SafeArea", true}}),
                   Node("Backdrop", {{"m_AnchorMin", {0, 0}}, {"m_AnchorMax", {1, 1}}, {"m_SizeDelta", {0, 0}}})}));
  Build(root);
  EXPECT_EQ(R("Screen/Corner").max, Vector2(1080, 1920)) << "no insets on the desktop";
  Screen::SetSafeAreaInsets({.left = 0, .top = 132, .right = 24, .bottom = 102});
  // No layout pass runs between setting the insets and this check: reading the rectangle must
  // already take the new insets into account.
  EXPECT_EQ(R("Screen/Corner").max, Vector2(1080 - 24, 1920 - 132));
  EXPECT_EQ(R("Screen/Backdrop").max, Vector2(1080, 1920)) << "a backdrop still covers the notch";
  Screen::SetSafeAreaInsets({.left = -5, .top = -1, .right = 0, .bottom = 0});
  EXPECT_EQ(Screen::GetSafeAreaInsets(), SafeAreaInsets{}) << "negative insets count as none";
  // Together these insets take 1600 from a width of 1080, which would leave -520; the width must
  // not go below zero.
  Screen::SetSafeAreaInsets({.left = 800, .top = 0, .right = 800, .bottom = 0});
  EXPECT_GE(Screen::SafeArea().Width(), 0.0f);
}

}  // namespace
