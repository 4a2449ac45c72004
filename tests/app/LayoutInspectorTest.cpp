// The layout check's inspector on small canvases: each kind of fault is
// found, and what is allowed (a child on its parent, an overlay, a backdrop
// under the notch) is not.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "LayoutInspector.h"
#include "engine/Input.h"
#include "engine/Template.h"
#include "engine/platform/headless/HeadlessDriver.h"

using namespace straddle;
using engine::Color;
using Json = nlohmann::json;

namespace {

// Builds one node of a template. The placement becomes the Widget and is put first among the
// components, the graphic second; the overlay test relies on that order when it edits component 0.
Json Box(const std::string& name, Json placement, Json graphic, Json children = Json::array()) {
  placement["type"] = "Widget";
  return {{"name", name}, {"components", Json::array({placement, graphic})}, {"children", children}};
}
Json At(float x, float y, float w, float h) { return {{"m_AnchoredPosition", {x, y}}, {"m_SizeDelta", {w, h}}}; }
Json Panel(const char* color) { return {{"type", "Image"}, {"m_Sprite", "white"}, {"m_Color", color}}; }
Json Label(const char* text, const char* color, int size = 40) {
  return {{"type", "Text"}, {"m_Text", text}, {"m_Color", color}, {"m_FontSize", size}};
}

class LayoutInspectorTest : public ::testing::Test {
protected:
  // The insets are global to the engine, so they are cleared after each test; otherwise a notch
  // set in one would produce findings in the next.
  void TearDown() override { engine::Screen::SetSafeAreaInsets({}); }

  // Findings for a 1080 × 1920 canvas holding children, over a mid-grey scene.
  std::vector<std::string> Inspect(Json children, std::vector<Color> scene = {Color(0.5f, 0.5f, 0.5f, 1.0f)}) {
    // The node names form the paths in the findings, such as "Canvas/Title".
    Json canvas = {{"name", "Canvas"}, {"components", Json::array({{{"type", "Canvas"}}})}, {"children", children}};
    // The canvas stays in the driver's world after the inspection. A test that inspects twice must
    // destroy it first, or the old widgets would be inspected along with the new.
    EXPECT_NE(engine::Template("Tests/Inspect", canvas).Instantiate(m_Driver.GetWorld()), nullptr);
    return LayoutInspector(std::move(scene)).Inspect(m_Driver.GetWorld());
  }
  static bool Has(const std::vector<std::string>& findings, const std::string& part) {
    for (const std::string& f : findings)
      if (f.find(part) != std::string::npos) return true;
    return false;
  }

  // Without the build scenes the world holds no widgets of the game, only the canvas a test puts
  // there.
  engine::HeadlessDriver m_Driver{engine::HeadlessOptions{.loadBuildScenes = false}};
};

// The label lies wholly on its parent, and the second panel covers the same area as the button but
// has an alpha of 00. Neither may count as an overlap.
TEST_F(LayoutInspectorTest, ACleanScreenHasNoFindings) {
  const auto findings =
      Inspect(Json::array({Box("Button", At(0, 0, 500, 160), Panel("#1A1A2E"),
                               Json::array({Box("Label", At(0, 0, 480, 140), Label("PLAY", "#FFFFFF"))})),
                           Box("Hidden", At(0, 0, 500, 160), Panel("#FFFFFF00"))}));
  EXPECT_TRUE(findings.empty()) << findings.front();
}

TEST_F(LayoutInspectorTest, OverlappingSiblingsAreFoundUnlessOneIsAnOverlay) {
  // With both boxes centred on their positions, the title spans x from -300 to 300 and the pill
  // from 100 to 400. They share a strip 200 wide and 90 high.
  const Json pair = Json::array({Box("Title", At(0, 0, 600, 120), Label("LEVEL 4", "#FFFFFF", 80)),
                                 Box("Pill", At(250, 20, 300, 100), Panel("#000000"))});
  auto findings = Inspect(pair);
  ASSERT_TRUE(Has(findings, "overlap: Canvas/Title")) << (findings.empty() ? "" : findings.front());
  EXPECT_TRUE(Has(findings, "Canvas/Pill"));

  Json badge = pair;
  // Component 0 is the Widget, where the overlay mark belongs.
  badge[1]["components"][0]["m_Overlay"] = true;
  m_Driver.GetWorld().DestroyImmediate(m_Driver.Find("Canvas"));
  EXPECT_FALSE(Has(Inspect(badge), "overlap")) << "a declared overlay may cover it";
}

TEST_F(LayoutInspectorTest, ATextWiderThanItsBoxAtItsSmallestSizeIsFound) {
  // Seven digits in a box 120 wide leave about 17 units for each, far too little at size 72. With
  // best fit the size may go down to 10, where they fit.
  Json text = Label("9999999", "#FFFFFF", 72);
  EXPECT_TRUE(Has(Inspect(Json::array({Box("Amount", At(0, 0, 120, 100), text)})), "text does not fit: Canvas/Amount"));
  m_Driver.GetWorld().DestroyImmediate(m_Driver.Find("Canvas"));
  text["m_BestFit"] = true;
  text["m_MinSize"] = 10;
  text["m_MaxSize"] = 72;
  EXPECT_FALSE(Has(Inspect(Json::array({Box("Amount", At(0, 0, 120, 100), text)})), "does not fit"))
      << "best fit may shrink it";
}

TEST_F(LayoutInspectorTest, WidgetsUnderTheNotchAreFoundButBackdropsMayCoverIt) {
  // The canvas is 1920 high, so the safe area ends at 1920 - 130 = 1790.
  engine::Screen::SetSafeAreaInsets({.top = 130.0f});
  // Anchored to the top edge with its centre 60 below it and 100 high, the box covers 10 to 110
  // below the edge, wholly inside the inset.
  Json top = {{"m_AnchorMin", {0.5, 1}},
              {"m_AnchorMax", {0.5, 1}},
              {"m_AnchoredPosition", {0, -60}},
              {"m_SizeDelta", {300, 100}}};
  // Anchors at opposite corners with no size difference stretch the box over the whole canvas, so
  // it reaches under the notch too.
  Json fill = {{"m_AnchorMin", {0, 0}}, {"m_AnchorMax", {1, 1}}, {"m_SizeDelta", {0, 0}}};
  const auto findings =
      Inspect(Json::array({Box("Backdrop", fill, Panel("#00000080")), Box("Gear", top, Panel("#000000"))}));
  EXPECT_TRUE(Has(findings, "outside the safe area"));
  EXPECT_TRUE(Has(findings, "Canvas/Gear"));
  EXPECT_FALSE(Has(findings, "area (0,0)-(1080,1790): Canvas/Backdrop"));
}

// A panel's base may run on under the home bar across the whole width; a
// narrower one, or a text there, may not.
TEST_F(LayoutInspectorTest, OnlyAPlainBarAcrossTheWholeWidthMayFillTheBottomInset) {
  struct Case {
    const char* name;
    Json placement;
    Json graphic;
    bool found;
  };
  // The pivot at the bottom puts the bar's lower edge on the canvas edge. It covers 0 to 200 and
  // so runs through the inset of 94.
  const Json bottomBar = {
      {"m_AnchorMin", {0, 0}}, {"m_AnchorMax", {1, 0}}, {"m_Pivot", {0.5, 0}}, {"m_SizeDelta", {0, 200}}};
  // Same height and position, but 900 of 1080 wide, which leaves 90 free on each side.
  const Json narrowBar = {
      {"m_AnchorMin", {0.5, 0}}, {"m_AnchorMax", {0.5, 0}}, {"m_Pivot", {0.5, 0}}, {"m_SizeDelta", {900, 200}}};
  engine::Screen::SetSafeAreaInsets({.bottom = 94.0f});
  for (const Case& c : {Case{"a bar across the width", bottomBar, Panel("#151A2C"), false},
                        Case{"a narrower bar", narrowBar, Panel("#151A2C"), true},
                        Case{"a text across the width", bottomBar, Label("TAP", "#FFFFFF"), true}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Has(Inspect(Json::array({Box("Base", c.placement, c.graphic)})), "outside the safe area"), c.found);
    // Removed before the next round, or the bar of this case would still be there to be found in
    // the next.
    m_Driver.GetWorld().DestroyImmediate(m_Driver.Find("Canvas"));
  }
}

TEST_F(LayoutInspectorTest, ContrastIsTakenAgainstThePanelsBehindAndTheWorstSceneColour) {
  // The two ends of the WCAG scale: white on black gives (1 + 0.05) / (0 + 0.05) = 21, and a
  // colour on itself gives 1.
  EXPECT_NEAR(LayoutInspector::Contrast(Color::White(), Color(0, 0, 0, 1)), 21.0f, 1e-3f);
  EXPECT_NEAR(LayoutInspector::Contrast(Color(0.5f, 0.5f, 0.5f, 1), Color(0.5f, 0.5f, 0.5f, 1)), 1.0f, 1e-4f);
  // The yellow is close to the sand, so the title is reported for that colour however well it
  // stands out against the sky.
  const std::vector<Color> scene = {Color(0.94f, 0.79f, 0.54f, 1.0f), Color(0.3f, 0.6f, 1.0f, 1.0f)};  // sand and sky
  const Json yellow = Label("LEVEL COMPLETE!", "#FFD23F", 60);
  EXPECT_TRUE(
      Has(Inspect(Json::array({Box("Title", At(0, 0, 900, 150), yellow)}), scene), "low contrast: Canvas/Title"));
  m_Driver.GetWorld().DestroyImmediate(m_Driver.Find("Canvas"));
  // The alpha B3 is 179 of 255, about 0.7, so only 30 percent of the scene shows through: the
  // sand's red of 0.94 drops to about 0.28 behind the text.
  const Json plated =
      Box("Plate", At(0, 0, 900, 150), Panel("#000000B3"), Json::array({Box("Title", At(0, 0, 900, 150), yellow)}));
  EXPECT_FALSE(Has(Inspect(Json::array({plated}), scene), "low contrast")) << "a dark plate makes it legible";
}

}  // namespace
