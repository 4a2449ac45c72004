// Pendulums with the real player: the body hangs under the arc all the way
// round, and the arm swings to point at the hands, one frame behind them,
// without rolling.

#include <gtest/gtest.h>

#include <cmath>

#include "elements/HandGrabFixture.h"
#include "elements/PatternElement_Pendulum.h"
#include "engine/Log.h"

namespace hand_grab_test {
namespace {

constexpr float c_PivotHeight = 16.0f;
constexpr float c_Radius = 8.0f;

class PendulumTest : public HandGrabFixture {
protected:
  // An arc of radius 8 under a pivot 16 above the element, from 50 degrees
  // behind to 50 ahead.
  PatternElement_Pendulum* MakePendulum(Vector3 position, Json fieldsIn = Json::object()) {
    std::vector<Vector3> arc;
    for (int k = 0; k <= 8; ++k) {
      const float a = (-50.0f + 12.5f * static_cast<float>(k)) * Mathf::Deg2Rad;
      arc.push_back({0.0f, c_PivotHeight - c_Radius * std::cos(a), c_Radius * std::sin(a)});
    }
    Json arm = {{"name", "Arm"}, {"position", {0, c_PivotHeight, 0}}, {"children", {RendererNode("Rod")}}};
    Json fields = {{"m_Path", PathJson(arc)},
                   {"m_PathRenderers", {"Arm/Rod"}},
                   {"m_PendulumTr", "Arm"},
                   {"m_PassRenderers", {{{"m_Renderer", "Arm/Rod"}, {"m_MatIndex", 0}}}}};
    for (const auto& [key, value] : fieldsIn.items()) {
      if (value.is_null())
        fields.erase(key);
      else
        fields[key] = value;
    }
    return MakeGrab<PatternElement_Pendulum>("PatternElement_Pendulum", position, fields, {arm});
  }

  static Vector3 ArmDown(const PatternElement_Pendulum& pendulum) {
    return pendulum.m_PendulumTr->Rotation() * Vec::Down;
  }
};

TEST_F(PendulumTest, TheArmPointsAtTheHandsAndTheBodyHangsAlongIt) {
  PatternElement_Pendulum* pendulum = MakePendulum({0, 0, 30});
  ASSERT_NE(pendulum, nullptr);
  Arrival* next = QueueArrival({0, 0, 60});
  const Vector3 pivot = pendulum->m_PendulumTr->Position();
  PlayNow(*pendulum);
  const Path path = pendulum->GetWorldPath();
  ASSERT_TRUE(StepUntilHanging(path.GetPointAtDistance(0.0f) - path.GetNormalAtDistance(0.0f) * c_Hang));
  // The leap does not swing the arm.
  ExpectNear(ArmDown(*pendulum), Vec::Down, 1e-6f);

  int frames = 0;
  while (next->m_Plays == 0 && frames < 400) {
    // The body hangs from the point reached after `frames` steps, under the
    // arc: the path's normal there points at the pivot.
    const float distance = static_cast<float>(frames) * c_RideStep;
    const Vector3 grab = path.GetPointAtDistance(distance);
    const Vector3 normal = path.GetNormalAtDistance(distance);
    EXPECT_GT(glm::dot(normal, Vec::Normalized(pivot - grab)), 0.99f);
    ExpectNear(Body().Position(), grab - normal * c_Hang, 1e-3f);
    m_Driver.Step();
    ++frames;
    // The arm points at that point, reported one frame late.
    ExpectNear(ArmDown(*pendulum), Vec::Normalized(grab - pivot), 1e-4f);
    // Swinging in the run's plane: the arm's axle stays across the run.
    EXPECT_NEAR(std::abs((pendulum->m_PendulumTr->Rotation() * Vec::Right).x), 1.0f, 1e-4f);
  }
  // The arc is 8 * 100 degrees long: about 1.4 seconds of ride, ending ahead of the pivot.
  EXPECT_NEAR(frames, 90, 1);
  EXPECT_EQ(player().CurrentElement(), next);
  EXPECT_GT(ArmDown(*pendulum).z, 0.7f);
}

struct BadFieldCase {
  const char* name;
  Json fields;
  const char* field;
};

class PendulumFieldTest : public PendulumTest, public ::testing::WithParamInterface<BadFieldCase> {};

TEST_P(PendulumFieldTest, APendulumWithoutItsPartsFailsToLoadNamingTheField) {
  LogCapture log;
  EXPECT_EQ(MakePendulum({0, 0, 0}, GetParam().fields), nullptr);
  EXPECT_TRUE(log.Contains(GetParam().field));
}

INSTANTIATE_TEST_SUITE_P(Fields, PendulumFieldTest,
                         ::testing::Values(BadFieldCase{"NoArm", {{"m_PendulumTr", nullptr}}, "m_PendulumTr"},
                                           BadFieldCase{"PassRendererWithoutRenderer",
                                                        {{"m_PassRenderers", {{{"m_MatIndex", 0}}}}},
                                                        "m_PassRenderers"},
                                           BadFieldCase{
                                               "NegativeMaterialIndex",
                                               {{"m_PassRenderers", {{{"m_Renderer", "Arm/Rod"}, {"m_MatIndex", -1}}}}},
                                               "m_MatIndex"}),
                         [](const auto& infoIn) { return std::string(infoIn.param.name); });

}  // namespace
}  // namespace hand_grab_test
