// The ground marker's pulse, and the ragdoll's pose copy.

#include <gtest/gtest.h>

#include "engine/Render.h"
#include "engine/World.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "player/Footstep.h"
#include "player/PlayerRagdoll.h"

namespace {

using namespace straddle;

// Drives a Footstep and a PlayerRagdoll in a headless world and compares the transforms they
// leave. The pulse test builds a marker with a child dot and reads the dot's scale after counted
// fixed steps. The pose test builds two bone trees, poses one, and lets Init carry that pose to
// the other. Both set the component's fields between BeginCreation and EndCreation, so they are in
// place before the component first runs.
class FootstepTest : public ::testing::Test {
protected:
  HeadlessDriver m_Driver{{.assetRoot = STRADDLE_ASSET_ROOT, .step = 1.0 / 64.0, .loadBuildScenes = false}};
  World& GetWorld() { return m_Driver.GetWorld(); }
};

TEST_F(FootstepTest, TheDotGrowsAndShrinksForeverVisibleOrNot) {
  World& world = GetWorld();
  m_Driver.Step();
  world.BeginCreation();
  GameObject* marker = world.CreateGameObject("Footstep");
  GameObject* dot = world.CreateGameObject("Dot", &marker->GetTransform());
  auto* footstep = marker->AddComponent<Footstep>();
  footstep->m_DotTr = &dot->GetTransform();
  footstep->m_Renderer = dot->AddComponent<Renderer>();
  // A straight curve makes the scale follow time evenly: one step of 1/64 s in a duration of 0.5 s
  // covers 1/32 of the range from 1 to 2.
  footstep->m_Curve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  footstep->m_Duration = 0.5f;
  footstep->m_ScaleRange = {1.0f, 2.0f};
  world.EndCreation();
  auto scale = [&] { return dot->GetTransform().LocalScale().x; };

  EXPECT_FLOAT_EQ(scale(), 1.0f + 1.0f / 32.0f);  // the first step, at creation
  // 17 steps have run now, counting the one at creation, which gives 1 + 17/32.
  m_Driver.Step(16);
  EXPECT_FLOAT_EQ(scale(), 1.5f + 1.0f / 32.0f);
  footstep->SetVisible(false);
  EXPECT_FALSE(footstep->m_Renderer->IsEnabled());
  m_Driver.Step(15);
  EXPECT_FLOAT_EQ(scale(), 2.0f);  // largest after m_Duration
  m_Driver.Step(16);
  EXPECT_FLOAT_EQ(scale(), 1.5f);  // shrinking, hidden or not
  footstep->SetVisible(true);
  // The 64th step ends a full cycle of 32 up and 32 down.
  m_Driver.Step(16);
  EXPECT_FLOAT_EQ(scale(), 1.0f);  // smallest after twice m_Duration: showing it did not restart it
  m_Driver.Step();
  EXPECT_FLOAT_EQ(scale(), 1.0f + 1.0f / 32.0f);  // growing again
  EXPECT_FLOAT_EQ(dot->GetTransform().LocalScale().y, scale());
}

TEST_F(FootstepTest, APoseIsCopiedOntoTheBonesThatExistInBoth) {
  World& world = GetWorld();
  auto bone = [&](const char* name, GameObject* parent) {
    return world.CreateGameObject(name, parent ? &parent->GetTransform() : nullptr);
  };
  // The player: Hips > (Spine > Head, Leg > Foot).
  GameObject* hips = bone("Hips", nullptr);
  GameObject* spine = bone("Spine", hips);
  GameObject* head = bone("Head", spine);
  GameObject* leg = bone("Leg", hips);
  GameObject* foot = bone("Foot", leg);
  // The ragdoll lacks the head, and has a Foot directly under its hips.
  GameObject* ragHips = bone("Hips", nullptr);
  GameObject* ragSpine = bone("Spine", ragHips);
  GameObject* ragLeg = bone("Leg", ragHips);
  GameObject* ragFoot = bone("Foot", ragLeg);
  // Shares its name with the Foot under the leg, so matching by name alone could pick the wrong
  // bone.
  GameObject* ragStray = bone("Foot", ragHips);
  ragStray->GetTransform().SetLocalPosition({5.0f, 5.0f, 5.0f});

  hips->GetTransform().SetLocalPosition({0.0f, 2.0f, 1.0f});
  spine->GetTransform().SetLocalEulerAngles({10.0f, 0.0f, 0.0f});
  head->GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
  leg->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
  foot->GetTransform().SetLocalPosition({0.0f, -1.0f, 0.2f});
  // A scale unlike the ragdoll's 1, so that copying it by mistake would show.
  foot->GetTransform().SetLocalScale({3.0f, 3.0f, 3.0f});

  world.BeginCreation();
  auto* ragdoll = ragHips->AddComponent<PlayerRagdoll>();
  ragdoll->m_ParentHips = &ragHips->GetTransform();
  world.EndCreation();
  ragdoll->Init(&hips->GetTransform());

  // Compares local position and rotation within a small tolerance and leaves scale out, which is
  // checked on its own below.
  auto same = [](const Transform& a, const Transform& b) {
    return Vec::Distance(a.LocalPosition(), b.LocalPosition()) < 1e-5f &&
           Rot::Angle(a.LocalRotation(), b.LocalRotation()) < 1e-3f;
  };
  EXPECT_TRUE(same(ragHips->GetTransform(), hips->GetTransform()));
  EXPECT_TRUE(same(ragSpine->GetTransform(), spine->GetTransform()));
  EXPECT_TRUE(same(ragLeg->GetTransform(), leg->GetTransform()));
  EXPECT_TRUE(same(ragFoot->GetTransform(), foot->GetTransform()));
  EXPECT_EQ(ragFoot->GetTransform().LocalScale(), Vector3(1.0f));  // scale is never copied
  // Matched under matching parents only: the hips have no Foot of their own.
  EXPECT_EQ(ragStray->GetTransform().LocalPosition(), Vector3(5.0f));
}

}  // namespace
