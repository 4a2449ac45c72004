// Ziplines with the real player: the hand bar one frame behind the hands,
// the wheels' spin over a ride, the cable's colour boundary during the ride
// and past its end, and the authored fields' checks.

#include <gtest/gtest.h>

#include <cmath>

#include "elements/HandGrabFixture.h"
#include "elements/PatternElement_Zipline.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "presentation/ProgressiveColor.h"

namespace hand_grab_test {
namespace {

constexpr float c_WheelSpeed = 45.0f;  // degrees per second
const Vector3 c_BarOffset{0.0f, 0.25f, 0.1f};

class ZiplineTest : public HandGrabFixture {
protected:
  // A level zipline 20 long at height 9, with a cable that shows the passed
  // look behind its boundary, an anchor that does not, and two wheels.
  PatternElement_Zipline* MakeZipline(Vector3 position, Json fieldsIn = Json::object()) {
    Json wheels = {{{"name", "Wheel_0"}, {"position", {0, 1, -0.3}}}, {{"name", "Wheel_1"}, {"position", {0, 1, 0.3}}}};
    Json bar = {{"name", "Bar"}, {"position", {0, 9.25, 0.1}}, {"children", wheels}};
    Json fields = {{"m_Path", PathJson({{0, 9, 0}, {0, 9, 20}})},
                   {"m_PathRenderers", {"Cable", "Anchor"}},
                   {"m_HandBar", "Bar"},
                   {"m_BarOffset", {c_BarOffset.x, c_BarOffset.y, c_BarOffset.z}},
                   {"m_Wheels", {"Bar/Wheel_0", "Bar/Wheel_1"}},
                   {"m_WheelRotSpeed", c_WheelSpeed}};
    for (const auto& [key, value] : fieldsIn.items()) {
      if (value.is_null())
        fields.erase(key);
      else
        fields[key] = value;
    }
    return MakeGrab<PatternElement_Zipline>("PatternElement_Zipline", position, fields,
                                            {RendererNode("Cable", true), RendererNode("Anchor"), bar});
  }

  static float Boundary(Renderer& renderer) {
    return renderer.GetMaterial()->GetFloat(ProgressiveColor::c_ZPositionProperty, -1e9f);
  }
};

TEST_F(ZiplineTest, TheBarAndTheBoundaryFollowTheHandsOneFrameBehind) {
  PatternElement_Zipline* zip = MakeZipline({1, 0, 12});
  ASSERT_NE(zip, nullptr);
  Arrival* next = QueueArrival({1, 0, 50});
  Renderer& cable = *zip->m_PathRenderers[0];
  PlayNow(*zip);
  ASSERT_TRUE(StepUntilHanging({1, 9 - c_Hang, 12}));
  // The leap leaves the bar where it was authored.
  ExpectNear(zip->m_HandBar->Position(), {1, 9.25f, 12.1f});

  for (int frame = 0; frame < 60; ++frame) {
    // The hands hang c_Hang above the body, and are reported a frame late.
    const Vector3 hands = Body().Position() + Vec::Up * c_Hang;
    m_Driver.Step();
    ExpectNear(zip->m_HandBar->Position(), hands + c_BarOffset, 1e-4f);
    EXPECT_NEAR(Boundary(cable), hands.z, 1e-4f);
  }
  EXPECT_EQ(next->m_Plays, 0);
  EXPECT_FALSE(zip->m_PathRenderers[1]->GetMaterial()->HasProperty(ProgressiveColor::c_ZPositionProperty));
}

TEST_F(ZiplineTest, AtTheEndTheBoundaryStandsTenUnitsPastTheRightFoot) {
  PatternElement_Zipline* zip = MakeZipline({0, 0, 12});
  Arrival* next = QueueArrival({0, 0, 50});
  PlayNow(*zip);
  ASSERT_TRUE(m_Driver.StepUntil([&] { return next->m_Plays > 0; }, 600));
  EXPECT_NEAR(Boundary(*zip->m_PathRenderers[0]), player().GetRightFootPos().z + 10.0f, 1e-4f);
  EXPECT_FALSE(zip->m_PathRenderers[1]->GetMaterial()->HasProperty(ProgressiveColor::c_ZPositionProperty));
}

TEST_F(ZiplineTest, TheWheelsSpinAtTheirSpeedForTheWholeRideAboutTheirOwnAxle) {
  // Wheels authored turned, so a spin about a world axis would show.
  PatternElement_Zipline* zip = MakeZipline({0, 0, 12});
  for (Transform* wheel : zip->m_Wheels) wheel->SetLocalRotation(Rot::Euler(0, 30, 0));
  const Quaternion rest = zip->m_Wheels[0]->LocalRotation();
  Arrival* next = QueueArrival({0, 0, 50});
  PlayNow(*zip);
  ASSERT_TRUE(StepUntilHanging({0, 9 - c_Hang, 12}));
  EXPECT_NEAR(std::abs(glm::dot(zip->m_Wheels[0]->LocalRotation(), rest)), 1.0f, 1e-6f);  // still during the leap

  ASSERT_TRUE(m_Driver.StepUntil([&] { return next->m_Plays > 0; }, 600));
  // 20 units at 10 per second: 2 seconds of spin.
  const Quaternion expected = rest * Rot::Euler(c_WheelSpeed * 2.0f, 0, 0);
  for (Transform* wheel : zip->m_Wheels) EXPECT_NEAR(std::abs(glm::dot(wheel->LocalRotation(), expected)), 1.0f, 1e-5f);
}

struct BadFieldCase {
  const char* name;
  Json fields;
  const char* field;
};

class ZiplineFieldTest : public ZiplineTest, public ::testing::WithParamInterface<BadFieldCase> {};

TEST_P(ZiplineFieldTest, AZiplineWithoutItsPartsFailsToLoadNamingTheField) {
  LogCapture log;
  EXPECT_EQ(MakeZipline({0, 0, 0}, GetParam().fields), nullptr);
  EXPECT_TRUE(log.Contains(GetParam().field));
}

INSTANTIATE_TEST_SUITE_P(Fields, ZiplineFieldTest,
                         ::testing::Values(BadFieldCase{"NoBar", {{"m_HandBar", nullptr}}, "m_HandBar"},
                                           BadFieldCase{"MissingWheel", {{"m_Wheels", {"Bar/Nowhere"}}}, "m_Wheels"}),
                         [](const auto& infoIn) { return std::string(infoIn.param.name); });

}  // namespace
}  // namespace hand_grab_test
