// ProceduralPose: the animator's state picks the pose, cross-fades blend it,
// swings follow the state's play-through, and limb IK still has the last
// word on the limbs.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/ProceduralPose.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/platform/headless/HeadlessDriver.h"

using namespace engine;
using Json = nlohmann::json;

namespace {

// Frames of 1/16 s: the times below add up exactly.
constexpr double c_Step = 1.0 / 16.0;

// A rig: an arm that waves and jumps, hips that crouch over a leg on IK.
Json Rig() {
  // The order of the components matters, since the test for refused poses replaces the pose list
  // by index. Only the transitions to Wave and Idle carry a duration. Thigh and shin are each 1
  // long, so the leg reaches 2 from the hips, and the target must stay within that.
  return Json::parse(R"({
    "name": "Rig",
    "components": [
      {"type": "Animator", "m_DefaultState": "Idle",
       "m_States": [{"name": "Idle"}, {"name": "Wave"}, {"name": "Jump", "length": 0.5, "loop": false}, {"name": "Crouch"}],
       "m_Transitions": [{"to": "Wave", "trigger": "Wave", "duration": 0.5}, {"to": "Jump", "trigger": "Jump"},
                         {"to": "Crouch", "trigger": "Crouch"}, {"to": "Idle", "trigger": "Idle", "duration": 0.25}]},
      {"type": "ProceduralPose", "m_Animator": "", "m_Poses": [
        {"state": "Wave", "bones": [{"bone": "Arm", "rotation": [0, 0, 90]}]},
        {"state": "Jump", "bones": [{"bone": "Arm", "swing": [0, 0, 40], "cycles": 0.5}]},
        {"state": "Crouch", "bones": [{"bone": "Hips", "offset": [0, -0.5, 0]}]}]}
    ],
    "children": [
      {"name": "Arm", "position": [1, 2, 0], "rotation": [0, 30, 0]},
      {"name": "Hips", "position": [0, 2, 0], "children": [
        {"name": "Thigh", "children": [
          {"name": "Shin", "position": [0, -1, 0], "children": [
            {"name": "Foot", "position": [0, -1, 0], "components": [
              {"type": "LimbIK", "m_Root": "Hips/Thigh", "m_Mid": "Hips/Thigh/Shin", "m_End": "Hips/Thigh/Shin/Foot",
               "m_Target": "Target", "m_Pole": "Pole"}]}]}]}]},
      {"name": "Target", "position": [0.3, 0.2, 0.3]},
      {"name": "Pole", "position": [0, 1, 2]}
    ]
  })");
}

class ProceduralPoseTest : public ::testing::Test {
protected:
  // The assertion stops the setup before a null rig is dereferenced, and GoogleTest then skips the
  // test body.
  void SetUp() override {
    m_Rig = Template("Tests/Rig", Rig()).Instantiate(m_Driver.GetWorld());
    ASSERT_NE(m_Rig, nullptr);
    m_Animator = m_Rig->GetComponent<Animator>();
    m_Arm = m_Rig->GetTransform().Find("Arm");
  }
  // Degrees the arm is turned away from its rest pose.
  float ArmAngle() const { return Rot::Angle(m_ArmRest, m_Arm->LocalRotation()); }

  HeadlessDriver m_Driver{{.step = c_Step, .loadBuildScenes = false}};
  GameObject* m_Rig = nullptr;
  Animator* m_Animator = nullptr;
  Transform* m_Arm = nullptr;
  // Must match the arm's rotation in the rig's JSON, because every angle in these tests is
  // measured from it.
  Quaternion m_ArmRest = Rot::Euler(0, 30, 0);
};

TEST_F(ProceduralPoseTest, TheStatePicksThePoseAndTheCrossFadeBlendsIt) {
  m_Driver.Step(3);
  EXPECT_NEAR(ArmAngle(), 0.0f, 0.01f) << "Idle has no pose: the rest pose";
  m_Animator->SetTrigger("Wave");
  m_Driver.Step(5);  // the fade began in the first frame: 4/16 s of 0.5 s
  EXPECT_NEAR(m_Animator->BlendWeight(), 0.5f, 1e-5f);
  // Half the blend weight of a 90 degree pose.
  EXPECT_NEAR(ArmAngle(), 45.0f, 0.05f);
  // Thirty frames are 1.875 s, far beyond the fade. A pose added to the previous frame's result,
  // not to the rest pose, would have turned well past 90 by now.
  m_Driver.Step(30);
  EXPECT_NEAR(ArmAngle(), 90.0f, 0.05f) << "held, never accumulated";
  const Quaternion held = m_Arm->LocalRotation();
  // The factor order matters: the pose turns within the arm's rested frame. With the 30 degree
  // rest turn about y, swapping the factors would give a different rotation.
  EXPECT_NEAR(Rot::Angle(held, m_ArmRest * Rot::Euler(0, 0, 90)), 0.0f, 0.05f) << "on top of the rest rotation";
  EXPECT_EQ(m_Arm->LocalPosition(), Vector3(1, 2, 0));

  m_Animator->SetTrigger("Idle");
  // Twelve frames are 0.75 s, which leaves ample room for the 0.25 s fade.
  m_Driver.Step(12);
  EXPECT_NEAR(ArmAngle(), 0.0f, 0.05f) << "back at rest after the fade";
}

TEST_F(ProceduralPoseTest, ASwingOnAOneShotStateIsOneBumpOverItsPlayThrough) {
  m_Animator->SetTrigger("Jump");
  m_Driver.Step();  // entered, no time played yet
  struct Case {
    int frames;  // further frames of 1/16 s into the 0.5 s state
    float degrees;
  } cases[] = {{2, 40.0f * std::sin(Mathf::PI * 0.25f)}, {2, 40.0f}, {4, 0.0f}, {8, 0.0f}};
  // The cases build on each other, because the frame counts are further steps on the same rig: 2,
  // 4, 8 and 16 in total. Reordering them changes the expected angles.
  for (const Case& c : cases) {
    m_Driver.Step(c.frames);
    EXPECT_NEAR(ArmAngle(), c.degrees, 0.05f) << "at " << m_Animator->NormalizedTime();
  }
}

TEST_F(ProceduralPoseTest, LimbIKSolvesAfterThePoseSoTheFootStaysOnItsTarget) {
  m_Animator->SetTrigger("Crouch");
  m_Driver.Step(4);
  const Transform* hips = m_Rig->GetTransform().Find("Hips");
  const Transform* foot = m_Rig->GetTransform().Find("Hips/Thigh/Shin/Foot");
  // The rest height of 2 less the pose's 0.5 offset, which shows that the crouch really was
  // applied.
  EXPECT_NEAR(hips->Position().y, 1.5f, 1e-4f);
  // The foot hangs below the hips, so the crouch alone would carry it along. It can only be on the
  // target if the limb was solved after the hips moved.
  EXPECT_LT(glm::distance(foot->Position(), m_Rig->GetTransform().Find("Target")->Position()), 1e-3f);
}

TEST_F(ProceduralPoseTest, RefusesPosesItCannotPlay) {
  struct Case {
    const char* why;
    Json poses;
  } cases[] = {
      {"two poses for one state", Json::parse(R"([{"state": "Wave"}, {"state": "Wave"}])")},
      {"a bone that is not there", Json::parse(R"([{"state": "Wave", "bones": [{"bone": "Tail"}]}])")},
      {"a pose without its state", Json::parse(R"([{"bones": []}])")},
  };
  for (const Case& c : cases) {
    // A new capture and a new rig for each case, so a message from one bad pose list can't satisfy
    // the check for the next.
    LogCapture log;
    Json rig = Rig();
    // Index 1 is the ProceduralPose entry in the rig's component list.
    rig["components"][1]["m_Poses"] = c.poses;
    EXPECT_EQ(Template("Tests/Bad", rig).Instantiate(m_Driver.GetWorld()), nullptr) << c.why;
    EXPECT_GE(log.Count("m_Poses"), 1) << c.why;
  }
}

}  // namespace
