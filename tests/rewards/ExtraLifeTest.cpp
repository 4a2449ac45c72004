// The second life's marker: its spin, and the burst left behind when hit.

#include <gtest/gtest.h>

#include "engine/Template.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "rewards/ExtraLife.h"
#include "support/TempDir.h"

using namespace straddle;

namespace {

class ExtraLifeTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_Dir.Write("ExtraLife.json", R"({
      "name": "ExtraLife",
      "components": [{"type": "ExtraLife", "m_ModelTr": "Model", "m_HitGo": "Hit"}],
      "children": [{"name": "Model"}, {"name": "Hit", "position": [0, 0.5, 0]}]})");
    m_Driver = std::make_unique<HeadlessDriver>(HeadlessOptions{.assetRoot = m_Dir.Path(), .loadBuildScenes = false});
    GameObject* object = Instantiate(Assets::Current().LoadTemplate("ExtraLife"), Vector3(0, 2, 0), Rot::Identity);
    ASSERT_NE(object, nullptr);
    m_Life = object->GetComponent<ExtraLife>();
  }
  float Yaw() const { return m_Life->m_ModelTr->EulerAngles().y; }
  // The model's facing against a turn of degrees about the vertical.
  float FacingError(float degrees) const {
    return glm::length(m_Life->m_ModelTr->Forward() - Rot::AngleAxis(degrees, Vec::Up) * Vec::Forward);
  }

  testing_support::TempDir m_Dir;
  std::unique_ptr<HeadlessDriver> m_Driver;
  ExtraLife* m_Life = nullptr;
};

TEST_F(ExtraLifeTest, TheModelTurnsOnceASecondAndTheBurstWaitsHidden) {
  EXPECT_FALSE(m_Life->m_HitGo->ActiveSelf());
  m_Driver->Step(15);  // a quarter of a second
  EXPECT_LT(FacingError(90.0f), 0.03f);
  m_Driver->Step(15);
  EXPECT_LT(FacingError(180.0f), 0.03f);
  // A second and a quarter: round once, then a quarter more, give or take
  // the frame on which the clock restarts.
  m_Driver->Step(45);
  EXPECT_LT(FacingError(90.0f), 0.11f);
}

TEST_F(ExtraLifeTest, AHitLeavesTheBurstInTheWorldForTwoSeconds) {
  Ref<GameObject> hit(m_Life->m_HitGo);
  Ref<GameObject> life(&m_Life->GetGameObject());
  m_Driver->Step(10);
  m_Life->Hit();
  EXPECT_FALSE(m_Life->m_ModelTr->GetGameObject().ActiveSelf());
  EXPECT_TRUE(hit->ActiveSelf());
  EXPECT_EQ(hit->GetTransform().Parent(), nullptr);
  EXPECT_EQ(hit->GetTransform().Position(), Vector3(0, 2.5f, 0));

  // The marker moves on with the player; the burst stays and the spin has stopped.
  const float yaw = Yaw();
  life->GetTransform().SetPosition(Vector3(0, 2, 30));
  m_Driver->StepSeconds(1.9);
  EXPECT_EQ(hit->GetTransform().Position(), Vector3(0, 2.5f, 0));
  EXPECT_FLOAT_EQ(Yaw(), yaw);
  ASSERT_TRUE(life.IsAlive());
  m_Driver->StepSeconds(0.2);
  EXPECT_FALSE(hit.IsAlive());
  EXPECT_FALSE(life.IsAlive());
}

}  // namespace
