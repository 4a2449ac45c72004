// The outline effect: visibility at creation, the values it animates, where
// it ends; and the side-path polygon test.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "elements/Cutout.h"
#include "elements/SidePointPath.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Template.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "support/TempDir.h"

using namespace straddle;

namespace {

// Builds outline objects from JSON held in memory, steps a headless world and reads back what the
// cutouts wrote to the material and the transform. The shared defaults are a half-second duration,
// a linear curve and a thickness from 0.1 to 0.4, so expected values can be worked out by hand.
// Tests that play an outline step the driver once beforehand, because Play already applies the
// current frame's delta. The polygon cases need no world and call the path component directly.
constexpr float c_Step = 1.0f / 60.0f;

class CutoutTest : public ::testing::Test {
protected:
  // Must stay declared before the driver: members are built in declaration order and the driver
  // takes this folder's path. Destruction runs in reverse, so the folder outlives the driver.
  testing_support::TempDir m_Dir;
  HeadlessDriver m_Driver{HeadlessOptions{.assetRoot = m_Dir.Path(), .loadBuildScenes = false}};

  // An outline object carrying a renderer and a cutout of type; fields are
  // added to the cutout's authored fields.
  GameObject* MakeOutline(const std::string& type, nlohmann::json fields) {
    nlohmann::json cutout = {{"type", type},
                             {"m_Renderer", ""},
                             {"m_Duration", 0.5},
                             {"m_Curve", {{0, 0, 1, 1}, {1, 1, 1, 1}}},
                             {"m_ThicknessRange", {0.1, 0.4}}};
    // update replaces keys that are already there and adds the rest, so a test can override a
    // default, such as m_Duration with 0, as well as add fields of a derived cutout.
    cutout.update(fields);
    nlohmann::json root = {{"name", "Outline"},
                           {"scale", {2, 1, 3}},
                           {"components", {{{"type", "Renderer"}, {"m_Mesh", "quad"}}, cutout}}};
    return Template("Test/Outline", root).Instantiate(m_Driver.GetWorld());
  }
  static Renderer& RendererOf(GameObject* object) { return *object->GetComponent<Renderer>(); }
  static Material& MaterialOf(GameObject* object) { return *RendererOf(object).GetMaterial(); }
};

TEST_F(CutoutTest, AHiddenOutlineShowsOnlyOncePlayedAndFadesFromTheFirstFrame) {
  GameObject* outline = MakeOutline("Cutout", {{"m_VisibleAtStart", false}});
  ASSERT_NE(outline, nullptr);
  // While hidden, the renderer is off and the start thickness has not been written to the material
  // either.
  EXPECT_FALSE(RendererOf(outline).IsEnabled());
  EXPECT_FALSE(MaterialOf(outline).HasProperty(Cutout::c_ThicknessProperty));

  MaterialOf(outline).SetColor("_Color", Color(0.2f, 0.4f, 0.6f, 1.0f));
  m_Driver.Step();  // a frame has passed: the first step reads its delta
  // No step follows, so the checks below see what Play itself wrote.
  outline->GetComponent<Cutout>()->Play();

  EXPECT_TRUE(RendererOf(outline).IsEnabled());
  // (1/60) / 0.5 is 1/30, so alpha is about 0.967 and thickness 0.1 + 0.3/30 = 0.11. This holds
  // only while c_Step equals the driver's default step.
  const float k = c_Step / 0.5f;  // linear curve
  const Color color = MaterialOf(outline).GetColor("_Color");
  EXPECT_FLOAT_EQ(color.r, 0.2f);
  EXPECT_FLOAT_EQ(color.b, 0.6f);
  EXPECT_NEAR(color.a, 1.0f - k, 1e-5f);
  EXPECT_NEAR(MaterialOf(outline).GetFloat("_Thickness"), 0.1f + 0.3f * k, 1e-5f);
}

TEST_F(CutoutTest, AVisibleOutlineStartsAtItsStartValues) {
  GameObject* square = MakeOutline("SquareCutout", {{"m_VisibleAtStart", true}, {"m_ScaleRange", {1, 2}}});
  GameObject* circle = MakeOutline("CircleCutout", {{"m_VisibleAtStart", true}, {"m_RadiusRange", {0.5, 1.5}}});
  ASSERT_NE(square, nullptr);
  ASSERT_NE(circle, nullptr);
  EXPECT_TRUE(RendererOf(square).IsEnabled());
  EXPECT_FLOAT_EQ(MaterialOf(square).GetFloat("_Thickness"), 0.1f);
  // The authored scale is kept as the base that m_ScaleRange multiplies later.
  EXPECT_EQ(square->GetComponent<SquareCutout>()->m_StartScale, Vector3(2, 1, 3));
  EXPECT_FLOAT_EQ(MaterialOf(circle).GetFloat("_Radius"), 0.5f);
}

TEST_F(CutoutTest, ACurveEndingAtOneLeavesTheOutlineTransparentAtItsEndValues) {
  GameObject* square = MakeOutline("SquareCutout", {{"m_ScaleRange", {1, 2}}});
  GameObject* circle = MakeOutline("CircleCutout", {{"m_RadiusRange", {0.5, 1.5}}});
  m_Driver.Step();
  square->GetComponent<Cutout>()->Play();
  circle->GetComponent<Cutout>()->Play();
  // Twice the duration, so the curve has surely reached its end value of 1.
  m_Driver.StepSeconds(1.0);

  for (GameObject* outline : {square, circle}) {
    // The renderer stays on after the end; it is the zero alpha that makes the outline vanish.
    EXPECT_TRUE(RendererOf(outline).IsEnabled());
    EXPECT_FLOAT_EQ(MaterialOf(outline).GetColor("_Color").a, 0.0f);
    EXPECT_FLOAT_EQ(MaterialOf(outline).GetFloat("_Thickness"), 0.4f);
  }
  EXPECT_FLOAT_EQ(MaterialOf(circle).GetFloat("_Radius"), 1.5f);
  // The start scale (2, 1, 3) times the range's end, 2. The material receives the same scale, with
  // w at 0.
  EXPECT_EQ(square->GetTransform().LocalScale(), Vector3(4, 2, 6));
  EXPECT_EQ(MaterialOf(square).GetVector("_Scale"), Vector4(4, 2, 6, 0));

  // Ended: nothing writes the material any more.
  MaterialOf(circle).SetFloat("_Radius", 9.0f);
  // 9 lies outside the range 0.5 to 1.5, so one more write by the cutout in this frame would show.
  m_Driver.Step();
  EXPECT_FLOAT_EQ(MaterialOf(circle).GetFloat("_Radius"), 9.0f);
}

TEST_F(CutoutTest, AnOutlineWithoutRendererOrDurationIsRefused) {
  for (nlohmann::json fields : {nlohmann::json{{"m_Renderer", nullptr}}, nlohmann::json{{"m_Duration", 0}}}) {
    // Created inside the loop, so the count of one line applies to each refused outline
    // separately.
    LogCapture log;
    EXPECT_EQ(MakeOutline("Cutout", fields), nullptr) << fields.dump();
    EXPECT_EQ(log.Lines().size(), 1u);
  }
}

// --- Side paths ---

struct PointCase {
  const char* name;
  Vector3 point;
  bool inside;
};

class SidePointPathTest : public ::testing::TestWithParam<PointCase> {};

// An L: the square (0,0)-(4,4) without its top-right quarter (2,2)-(4,4).
TEST_P(SidePointPathTest, JudgesThePointInTheXYPlane) {
  SidePointPath path;
  // The corners run once around the L, and the first is not repeated at the end. At y = 1 the
  // outline is crossed at x = 0 and x = 4, so (1, 1) has one crossing on either side, an odd
  // number, and is inside. At y = 3 the crossings are at x = 0 and x = 2, both left of (3, 3): an
  // even number, so outside, although the point is within the bounding box.
  path.m_PathPolygon = {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}};
  EXPECT_EQ(path.IsInsidePath(GetParam().point), GetParam().inside);
}

// The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, SidePointPathTest,
    ::testing::Values(PointCase{"Inside", {1, 1, 0}, true}, PointCase{"InsideTheOtherArm", {3, 1, 0}, true},
                      PointCase{"InTheNotch", {3, 3, 0}, false}, PointCase{"OutsideTheBox", {5, 1, 0}, false},
                      PointCase{"BelowTheBox", {1, -0.1f, 0}, false}, PointCase{"ZIsIgnored", {1, 1, -50}, true},
                      // On the box's edges: through the box test, then the crossing rule decides.
                      PointCase{"OnTheLeftEdge", {0, 1, 0}, true}, PointCase{"OnTheRightEdge", {4, 1, 0}, false},
                      PointCase{"OnTheTopEdge", {1, 4, 0}, false}),
    [](const auto& infoIn) { return std::string(infoIn.param.name); });

TEST(SidePointPathLoadTest, APolygonWithoutCornersIsRefused) {
  testing_support::TempDir dir;
  HeadlessDriver driver{HeadlessOptions{.assetRoot = dir.Path(), .loadBuildScenes = false}};
  LogCapture log;
  // json::array() is needed because empty braces would not make an empty JSON array.
  nlohmann::json root = {{"components", {{{"type", "SidePointPath"}, {"m_PathPolygon", nlohmann::json::array()}}}}};
  EXPECT_EQ(Template("Test/Path", root).Instantiate(driver.GetWorld()), nullptr);
  EXPECT_TRUE(log.Contains("m_PathPolygon"));
}

}  // namespace
