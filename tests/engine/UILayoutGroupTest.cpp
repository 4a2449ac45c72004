// Layout groups, content-size fitters, layout elements and the safe area, as
// authored in templates.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/Canvas.h"
#include "engine/ContentSizeFitter.h"
#include "engine/LayoutGroup.h"
#include "engine/LayoutRebuilder.h"
#include "engine/Template.h"
#include "engine/Text.h"
#include "engine/Widget.h"
#include "engine/platform/headless/HeadlessDriver.h"

using namespace engine;
using Json = nlohmann::json;

namespace {

Json Node(const std::string& name, Json widget, Json extra = Json::array(), Json children = Json::array()) {
  widget["type"] = "Widget";
  Json components = Json::array({widget});
  for (const Json& c : extra) components.push_back(c);
  return {{"name", name}, {"components", components}, {"children", children}};
}

Json Box(float w, float h) { return {{"m_SizeDelta", {w, h}}}; }

class UILayoutGroupTest : public ::testing::Test {
protected:
  void TearDown() override {
    Screen::SetSize(1080, 1920);
    Screen::SetSafeAreaInsets({});
  }
  // A 1080 × 1920 canvas holding root; the layout pass runs once.
  GameObject* Build(const Json& root) {
    Json canvas = {{"name", "Canvas"}, {"components", Json::array({{{"type", "Canvas"}}})}, {"children", {root}}};
    m_Canvas = Template("Tests/Layout", canvas).Instantiate(m_Driver.GetWorld());
    EXPECT_NE(m_Canvas, nullptr);
    Relayout();
    return m_Canvas;
  }
  void Relayout() { LayoutRebuilder::Rebuild(m_Driver.GetWorld()); }
  Widget& W(const std::string& path) {
    return *m_Canvas->GetTransform().Find(path)->GetGameObject().GetComponent<Widget>();
  }
  // Canvas units with the origin at the bottom-left (1 unit per pixel here).
  Rect R(const std::string& path) { return W(path).ScreenRect(); }

  HeadlessDriver m_Driver{HeadlessOptions{.loadBuildScenes = false}};
  GameObject* m_Canvas = nullptr;
};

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
    Json group = {{"type", "LayoutGroup"},
                  {"m_Vertical", c.vertical},
                  {"m_Spacing", 20},
                  {"m_Padding", {10, 30, 20, 40}},
                  {"m_ChildAlignment", c.alignment}};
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
    EXPECT_EQ(R("Group/Skipped").Center(), Vector2(300, 200)) << c.name << ": ignoring layout keeps its place";
    m_Driver.GetWorld().DestroyImmediate(m_Canvas);
  }
}

// The currency counter's case: a pill anchored at the top-right corner whose
// number lengthens grows to the left and never past its right edge.
TEST_F(UILayoutGroupTest, AFittedRowGrowsFromItsPivotWithTheMeasuredText) {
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
    Relayout();
    const Rect rect = R("Pill");
    EXPECT_FLOAT_EQ(rect.max.x, 1080.0f - 40.0f) << number << ": the right edge stays";
    EXPECT_LT(rect.min.x, previousLeft) << number << ": it grows to the left";
    previousLeft = rect.min.x;
    EXPECT_NEAR(R("Pill/Amount").Width(), amount.PreferredSize().x, 1e-3f) << number;
    EXPECT_NEAR(rect.Width(), 24 + 86 + 16 + amount.PreferredSize().x + 30, 1e-2f) << number;
    EXPECT_TRUE(amount.FitsAt(amount.SmallestSize(), R("Pill/Amount").Size())) << number;
    EXPECT_LE(R("Pill/Coin").max.x, R("Pill/Amount").min.x) << number << ": the coin never covers the number";
  }
}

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
  Build(grid);
  // Three columns of 200 with 30 between: 660 wide, centred in 1080.
  EXPECT_EQ(R("Grid/Cell0").min, Vector2(210, 1920 - 10 - 150));
  EXPECT_EQ(R("Grid/Cell2").max.x, 1080.0f - 210.0f);
  EXPECT_EQ(R("Grid/Cell3").max.y, 1920.0f - 10 - 150 - 20);
  EXPECT_EQ(R("Grid/Cell6").min, Vector2(210, 1920 - 10 - 3 * 150 - 2 * 20));
  EXPECT_EQ(R("Grid/Cell6").Size(), Vector2(200, 150));
  EXPECT_FLOAT_EQ(R("Grid").Height(), 10 + 3 * 150 + 2 * 20) << "the page is as tall as its rows";
}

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
  W("Column/Hidden").GetGameObject().SetActive(false);
  Relayout();
  EXPECT_FLOAT_EQ(R("Column").Height(), 120 + 10 + 80) << "an inactive child takes no room";
  EXPECT_FLOAT_EQ(R("Column/Sized").Height(), 120);
  EXPECT_FLOAT_EQ(R("Column/Floor").Height(), 80);
}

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
  EXPECT_EQ(R("Screen/Corner").max, Vector2(1080 - 24, 1920 - 132));
  EXPECT_EQ(R("Screen/Backdrop").max, Vector2(1080, 1920)) << "a backdrop still covers the notch";
  Screen::SetSafeAreaInsets({.left = -5, .top = -1, .right = 0, .bottom = 0});
  EXPECT_EQ(Screen::GetSafeAreaInsets(), SafeAreaInsets{}) << "negative insets count as none";
  Screen::SetSafeAreaInsets({.left = 800, .top = 0, .right = 800, .bottom = 0});
  EXPECT_GE(Screen::SafeArea().Width(), 0.0f);
}

}  // namespace
