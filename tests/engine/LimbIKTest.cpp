/*
 * Checks a two-bone limb solver, first as plain geometry and then as a component working on a
 * transform hierarchy. The geometric tests pass joint positions, a target and a pole, and examine
 * the returned mid and end joints: bone lengths must hold, the end must reach the target or come
 * as near as the bones allow, and the middle must bend toward the pole. The component tests step a
 * headless world and read the result from the bones, covering frame order, blending, destroyed
 * references and loading from authored data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/LimbIK.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/platform/headless/HeadlessDriver.h"

using engine::GameObject;
using engine::HeadlessDriver;
using engine::LimbIK;
using engine::Quaternion;
using engine::Transform;
using engine::TwoBoneSolution;
using engine::Vector3;
namespace Rot = engine::Rot;
namespace Vec = engine::Vec;
using Json = nlohmann::json;

namespace {

constexpr float c_Tolerance = 1e-4f;

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = c_Tolerance) {
  // A NaN distance makes this comparison false, so a broken joint counts as a failure and not as
  // near.
  if (Vec::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// How far the mid joint sits off the root-to-end line, along side.
float BendAlong(const TwoBoneSolution& s, const Vector3& root, const Vector3& side) {
  Vector3 along = Vec::Normalized(s.end - root);
  // Takes away the part of the offset that runs along the root-to-end line. What remains is square
  // to the line, and its dot product with side is positive when the joint bends that way.
  Vector3 offset = (s.mid - root) - along * glm::dot(s.mid - root, along);
  return glm::dot(offset, side);
}

// A leg: hip at 1 m, thigh 0.5 m, shin 0.4 m (unequal, so swapped lengths show).
const Vector3 c_Hip{0.0f, 1.0f, 0.0f};
// Hip, knee and ankle lie on one vertical line, so the rest pose is straight and gives no bend
// direction of its own. With bones of 0.5 and 0.4 the end can be from 0.1 to 0.9 away from the
// hip.
const Vector3 c_Knee{0.0f, 0.5f, 0.0f};
const Vector3 c_Ankle{0.0f, 0.1f, 0.0f};
const Vector3 c_Front{0.0f, 0.5f, 1.0f};

TEST(LimbIKSolveTest, ReachableTargetIsReachedWithBothLengthsKeptBendingTowardThePole) {
  const Vector3 targets[] = {
      {0.0f, 0.2f, 0.0f},    // straight below, nearly stretched
      {0.3f, 0.6f, 0.2f},    // down and aside
      {0.0f, 1.0f, 0.6f},    // level, in front
      {0.1f, 0.5f, -0.3f},   // behind
      {0.0f, 1.85f, 0.0f},   // straight up
      {0.0f, 0.88f, 0.05f},  // close to the shortest reach (0.1)
  };
  for (const Vector3& target : targets) {
    TwoBoneSolution s = LimbIK::SolveTwoBone(c_Hip, c_Knee, c_Ankle, target, c_Front);
    EXPECT_TRUE(Near(s.end, target)) << target.y;
    EXPECT_NEAR(Vec::Distance(c_Hip, s.mid), 0.5f, c_Tolerance) << target.y;
    EXPECT_NEAR(Vec::Distance(s.mid, s.end), 0.4f, c_Tolerance) << target.y;
    // This direction also has a part along the limb, but BendAlong measures an offset square to
    // the limb, so only the sideways part counts.
    Vector3 poleSide = Vec::Normalized(c_Front - c_Hip);
    EXPECT_GT(BendAlong(s, c_Hip, poleSide), 0.0f) << "bends away from the pole, target y " << target.y;
  }
}

TEST(LimbIKSolveTest, MidJointBendsTowardThePoleWhicheverSideItIs) {
  const Vector3 target{0.0f, 0.4f, 0.0f};
  for (const Vector3& side : {Vec::Forward, Vec::Back, Vec::Left, Vec::Right}) {
    // The pole sits level with the rest knee, 2 m out to each side in turn, so it is square to the
    // vertical hip-to-target line.
    TwoBoneSolution s = LimbIK::SolveTwoBone(c_Hip, c_Knee, c_Ankle, target, c_Knee + side * 2.0f);
    // 0.5 and 0.4 reaching 0.6: the thigh's cosine off the line is 0.75.
    EXPECT_NEAR(BendAlong(s, c_Hip, side), 0.5f * std::sqrt(1.0f - 0.75f * 0.75f), c_Tolerance)
        << side.x << ", " << side.z;
  }
}

TEST(LimbIKSolveTest, OutOfReachTargetStretchesTheLimbStraightTowardIt) {
  // About 5.1 from the hip, against a reach of 0.9: the knee lands 0.5 and the ankle 0.9 along the
  // straight line to it.
  const Vector3 far{3.0f, -3.0f, 1.0f};
  Vector3 toward = Vec::Normalized(far - c_Hip);
  TwoBoneSolution stretched = LimbIK::SolveTwoBone(c_Hip, c_Knee, c_Ankle, far, c_Front);
  EXPECT_TRUE(Near(stretched.mid, c_Hip + toward * 0.5f));
  EXPECT_TRUE(Near(stretched.end, c_Hip + toward * 0.9f));

  // Closer than the bones' difference: folded as far as they go, still toward it.
  const Vector3 close = c_Hip + Vector3(0.0f, -0.05f, 0.0f);
  TwoBoneSolution folded = LimbIK::SolveTwoBone(c_Hip, c_Knee, c_Ankle, close, c_Front);
  // The target is 0.05 below the hip but the bones cannot fold closer than 0.5 - 0.4 = 0.1, so the
  // end stops at 0.1 in the same direction.
  EXPECT_TRUE(Near(folded.end, c_Hip + Vector3(0.0f, -0.1f, 0.0f)));
  EXPECT_NEAR(Vec::Distance(c_Hip, folded.mid), 0.5f, c_Tolerance);
}

TEST(LimbIKSolveTest, DegenerateInputsGiveFiniteJointsOfTheRightLengths) {
  struct Case {
    const char* name;
    Vector3 root, mid, end, target, pole;
  };
  // Each row takes away a direction the solve would normally use: no line to the target, no side
  // for the pole, or a bone without length.
  const Case cases[] = {
      {"target on the root", c_Hip, c_Knee, c_Ankle, c_Hip, c_Front},
      {"pole on the root", c_Hip, c_Knee, c_Ankle, {0.0f, 0.4f, 0.0f}, c_Hip},
      {"pole on the line, straight rest pose", c_Hip, c_Knee, c_Ankle, {0.0f, 0.4f, 0.0f}, {0.0f, -2.0f, 0.0f}},
      {"pole on the line, bent rest pose", c_Hip, {0.0f, 0.5f, 0.1f}, c_Ankle, {0.0f, 0.4f, 0.0f}, c_Hip},
      {"everything on the root", c_Hip, c_Hip, c_Hip, c_Hip, c_Hip},
      {"zero-length upper bone", c_Hip, c_Hip, c_Ankle, {0.5f, 0.5f, 0.0f}, c_Front},
      {"zero-length lower bone", c_Hip, c_Knee, c_Knee, {0.5f, 0.5f, 0.0f}, c_Front},
  };
  for (const Case& c : cases) {
    TwoBoneSolution s = LimbIK::SolveTwoBone(c.root, c.mid, c.end, c.target, c.pole);
    // Stops at the first joint that is not finite, as comparing lengths would mean nothing after
    // that.
    ASSERT_TRUE(IsFinite(s.mid) && IsFinite(s.end)) << c.name;
    // The expected lengths come from the row's own rest pose, so a zero-length bone must keep its
    // two joints together.
    EXPECT_NEAR(Vec::Distance(c.root, s.mid), Vec::Distance(c.root, c.mid), c_Tolerance) << c.name;
    EXPECT_NEAR(Vec::Distance(s.mid, s.end), Vec::Distance(c.mid, c.end), c_Tolerance) << c.name;
  }
}

// A leg built in code: Thigh > Shin > Foot, with a target and a knee pole.
class LimbIKTest : public ::testing::Test {
protected:
  // Places each bone in world space after its parent, from the hip down. Moving a parent later
  // would carry the bones already placed below it.
  LimbIKTest() {
    engine::World& world = m_Driver.GetWorld();
    m_Thigh = &world.CreateGameObject("Thigh")->GetTransform();
    m_Thigh->SetPosition(c_Hip);
    m_Shin = &world.CreateGameObject("Shin", m_Thigh)->GetTransform();
    m_Shin->SetPosition(c_Knee);
    m_Foot = &world.CreateGameObject("Foot", m_Shin)->GetTransform();
    m_Foot->SetPosition(c_Ankle);
    m_Target = &world.CreateGameObject("Target")->GetTransform();
    m_Target->SetPosition({0.2f, 0.4f, 0.3f});
    m_Pole = &world.CreateGameObject("Pole")->GetTransform();
    m_Pole->SetPosition(c_Front);
  }

  // Puts the solver on the thigh, which is also the first bone it turns. Each call adds another
  // solver, so the tests that loop destroy theirs before the next round.
  LimbIK* AddIK() {
    LimbIK* ik = m_Thigh->GetGameObject().AddComponent<LimbIK>();
    ik->SetBones(m_Thigh, m_Shin, m_Foot);
    ik->SetTarget(m_Target);
    ik->SetPole(m_Pole);
    return ik;
  }

  void ExpectLengthsKept() const {
    EXPECT_NEAR(Vec::Distance(m_Thigh->Position(), m_Shin->Position()), 0.5f, c_Tolerance);
    EXPECT_NEAR(Vec::Distance(m_Shin->Position(), m_Foot->Position()), 0.4f, c_Tolerance);
  }

  // The driver's world holds the objects; the pointers below are plain ones into it and must not
  // be used once a test has destroyed their object.
  HeadlessDriver m_Driver{{.loadBuildScenes = false}};
  Transform* m_Thigh = nullptr;
  Transform* m_Shin = nullptr;
  Transform* m_Foot = nullptr;
  Transform* m_Target = nullptr;
  Transform* m_Pole = nullptr;
};

TEST_F(LimbIKTest, FootFollowsTheTargetEveryFrameKeepingTheBones) {
  AddIK();
  // All three targets are between 0.70 and 0.81 from the hip, inside the reach of 0.9, so the foot
  // must land on them exactly.
  for (const Vector3& target : {Vector3(0.2f, 0.4f, 0.3f), Vector3(-0.3f, 0.3f, 0.0f), Vector3(0.0f, 0.2f, 0.1f)}) {
    m_Target->SetPosition(target);
    m_Driver.Step();
    EXPECT_TRUE(Near(m_Foot->Position(), target)) << target.x;
    ExpectLengthsKept();
    EXPECT_GT(m_Shin->Position().z, 0.0f) << "the knee points at the pole, in front";
  }
}

// A game step that moves the target during the frame's per-frame steps.
class TargetMover : public engine::Component {
public:
  Transform* target = nullptr;
  // Moves 0.05 a frame, so a solver that ran before this update would leave the foot 0.05 behind,
  // far over the tolerance.
  void Update() override { target->Translate({0.0f, 0.0f, 0.05f}); }
};

TEST_F(LimbIKTest, SolvesAfterTheFrameStepsThatMoveTheTarget) {
  AddIK();  // created first, so its per-frame step would run first
  m_Target->GetGameObject().AddComponent<TargetMover>()->target = m_Target;
  // Three moves bring the target to about 0.78 from the hip, still within reach, so a miss can
  // only come from the order of steps.
  m_Driver.Step(3);
  EXPECT_TRUE(Near(m_Foot->Position(), m_Target->Position()));
}

TEST_F(LimbIKTest, BonesOutsideAChainAreCarriedAlong) {
  // Without parents, turning the thigh no longer moves the shin, nor the shin the foot, so the
  // solver has to place them itself.
  m_Shin->SetParent(nullptr);
  m_Foot->SetParent(nullptr);
  AddIK();
  m_Driver.Step();
  EXPECT_TRUE(Near(m_Foot->Position(), m_Target->Position()));
  ExpectLengthsKept();
}

TEST_F(LimbIKTest, NoWeightOrDisabledLeavesThePose) {
  struct Case {
    const char* name;
    float weight;
    bool enabled;
  };
  // One row keeps the solver running with no influence, the other gives it full influence but
  // switches it off. Neither may move the bones, so the second round starts from the same rest
  // pose.
  for (Case c : {Case{"weight 0", 0.0f, true}, Case{"disabled", 1.0f, false}}) {
    LimbIK* ik = AddIK();
    ik->SetWeight(c.weight);
    ik->SetEnabled(c.enabled);
    m_Driver.Step(2);
    EXPECT_TRUE(Near(m_Shin->Position(), c_Knee)) << c.name;
    EXPECT_TRUE(Near(m_Foot->Position(), c_Ankle)) << c.name;
    m_Driver.GetWorld().DestroyImmediate(ik);
  }
}

TEST_F(LimbIKTest, PartialWeightMovesThePosePartWayInProportion) {
  struct Case {
    float weight, least, most;  // of the way from the rest foot to the target
  };
  const float fullWay = Vec::Distance(c_Ankle, m_Target->Position());
  // The bounds are fractions of the way to the target: weight 0.02 must move the foot, but by less
  // than 5 percent, and 0.5 must take it between 30 and 70 percent.
  for (Case c : {Case{0.02f, 0.0f, 0.05f}, Case{0.5f, 0.3f, 0.7f}}) {
    LimbIK* ik = AddIK();
    ik->SetWeight(c.weight);
    m_Driver.Step();
    float moved = Vec::Distance(m_Foot->Position(), c_Ankle) / fullWay;
    EXPECT_GT(moved, c.least) << c.weight;
    EXPECT_LT(moved, c.most) << c.weight;
    // A blend that mixed joint positions directly could shorten the bones, so the lengths must
    // hold at partial weight too.
    ExpectLengthsKept();
    m_Driver.GetWorld().DestroyImmediate(ik);
    // The solved pose stays on the bones after the solver is gone. Turning them back restores the
    // straight leg, since the next round measures its movement from the rest ankle.
    m_Thigh->SetRotation(Rot::Identity);
    m_Shin->SetRotation(Rot::Identity);
  }
}

TEST_F(LimbIKTest, EndTakesTheTargetRotationOnlyWhenAsked) {
  const Quaternion turned = Rot::Euler(30.0f, 45.0f, 10.0f);
  m_Target->SetRotation(turned);
  // False comes first because the foot could still hold the target's rotation after the round that
  // copies it.
  for (bool match : {false, true}) {
    LimbIK* ik = AddIK();
    ik->SetMatchTargetRotation(match);
    m_Driver.Step();
    // Compares the outcome with the flag, so the false round also fails if the foot happens to
    // take the target's rotation.
    EXPECT_EQ(Rot::Angle(m_Foot->Rotation(), turned) < 0.01f, match) << match;
    m_Driver.GetWorld().DestroyImmediate(ik);
  }
}

TEST_F(LimbIKTest, DestroyedPoleKeepsTheBendAndDestroyedTargetStopsTheSolve) {
  AddIK();
  m_Driver.Step();
  m_Driver.GetWorld().DestroyImmediate(&m_Pole->GetGameObject());
  // Moving the target forces a new solve without the pole, so the checks below cannot pass on the
  // old pose.
  m_Target->Translate({0.0f, 0.1f, 0.0f});
  m_Driver.Step();
  EXPECT_TRUE(Near(m_Foot->Position(), m_Target->Position()));
  // With the pole gone the knee must still be in front, the side it was bent to before.
  EXPECT_GT(m_Shin->Position().z, 0.0f);

  Vector3 solved = m_Foot->Position();
  m_Driver.GetWorld().DestroyImmediate(&m_Target->GetGameObject());
  m_Driver.Step(2);
  // Without a target the foot stays where the last solve left it and does not return to the rest
  // pose.
  EXPECT_TRUE(Near(m_Foot->Position(), solved));
}

TEST(LimbIKAuthoredTest, BindsBonesByPathAndRefusesABadWeight) {
  HeadlessDriver driver({.loadBuildScenes = false});
  // Positions are local to the parent, so Shin at -0.5 and Foot at -0.4 make the same leg as
  // above. The bone paths start at the Leg object that carries the component and do not include
  // its name.
  Json leg = Json::parse(R"({
    "name": "Leg",
    "components": [{"type": "LimbIK", "m_Root": "Thigh", "m_Mid": "Thigh/Shin", "m_End": "Thigh/Shin/Foot",
                    "m_Target": "Target", "m_Pole": "Pole", "m_Weight": 1.0}],
    "children": [
      {"name": "Thigh", "position": [0, 1, 0], "children": [
        {"name": "Shin", "position": [0, -0.5, 0], "children": [{"name": "Foot", "position": [0, -0.4, 0]}]}]},
      {"name": "Target", "position": [0.2, 0.4, 0.3]},
      {"name": "Pole", "position": [0, 0.5, 1]}
    ]
  })");
  GameObject* object = engine::Template("Tests/Leg", leg).Instantiate(driver.GetWorld());
  ASSERT_NE(object, nullptr);
  LimbIK* ik = object->GetComponent<LimbIK>();
  EXPECT_NEAR(ik->UpperLength(), 0.5f, c_Tolerance);
  EXPECT_NEAR(ik->LowerLength(), 0.4f, c_Tolerance);
  driver.Step();
  EXPECT_TRUE(Near(object->GetTransform().Find("Thigh/Shin/Foot")->Position(), {0.2f, 0.4f, 0.3f}));

  // A weight of 2.0 is out of range and refuses the whole template: no object is returned, and the
  // log names the file and the path of the field.
  leg["components"][0]["m_Weight"] = 2.0;
  engine::LogCapture log;
  EXPECT_EQ(engine::Template("Tests/Leg", leg).Instantiate(driver.GetWorld()), nullptr);
  EXPECT_TRUE(log.Contains("Tests/Leg.json: field 'components[0].m_Weight'"));
}

}  // namespace
