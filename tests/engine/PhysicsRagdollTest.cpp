// Ragdolls: pose copying by bone name, and a jointed chain falling limp.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsTestWorld.h"
#include "engine/Ragdoll.h"

using namespace engine;
using physics_test::ExpectNear;
using physics_test::IsFinite;
using physics_test::PhysicsWorld;

namespace {

// Poses chains and trees of named bones, then checks that a ragdoll takes over a pose and falls
// without tearing, sinking or blowing up. Bone makes one object with a local pose, and MakeChain
// strings such bones together and gives them capsules, bodies and joints. The falling tests then
// step the world's driver and read the bone transforms back. A chain is built from the root down,
// and a pose or velocity is applied before the first step, so that the simulation starts from it.
Transform& Bone(World& world, const std::string& name, Transform* parent, const Vector3& local,
                const Quaternion& rotation = Rot::Identity) {
  GameObject* o = world.CreateGameObject(name, parent);
  o->GetTransform().SetLocalPosition(local);
  o->GetTransform().SetLocalRotation(rotation);
  return o->GetTransform();
}

// A ragdoll whose bones are a chain of capsules along +x, each child one bone
// length further; every bone has a body and a joint to its parent.
struct Chain {
  Ragdoll* ragdoll;
  // Ordered from the root: bones[i - 1] is the parent of bones[i], which the joint length checks
  // rely on.
  std::vector<Transform*> bones;
};

// The count must be at least 1, since the first bone becomes the ragdoll's root. With 6 bones of
// 0.3, the origins lie at x = 0 to 1.5 from the given position and the last capsule ends at 1.8.
Chain MakeChain(World& world, const Vector3& position, int count, float length) {
  GameObject* root = world.CreateGameObject("Ragdoll");
  root->GetTransform().SetPosition(position);
  Chain chain{root->AddComponent<Ragdoll>(), {}};
  Transform* parent = &root->GetTransform();
  for (int i = 0; i < count; ++i) {
    Transform& bone = Bone(world, "bone" + std::to_string(i), parent, i == 0 ? Vec::Zero : Vector3(length, 0, 0));
    GameObject& o = bone.GetGameObject();
    o.SetLayer(LayerMask::NameToLayer("Ragdoll"));
    auto* capsule = o.AddComponent<CapsuleCollider>();
    capsule->SetDirection(0);
    capsule->SetRadius(0.08f);
    capsule->SetHeight(length);
    // Centred half a length along x, the capsule runs from its own bone's origin to that of the
    // next, so neighbours meet at the joint.
    capsule->SetCenter({length * 0.5f, 0, 0});
    o.AddComponent<Rigidbody>();
    // The first bone gets no joint, because the object above it has no body to be held to. For the
    // others, the parent's body already exists.
    if (i > 0) o.AddComponent<RagdollJoint>();
    chain.bones.push_back(&bone);
    parent = &bone;
  }
  chain.ragdoll->SetRoot(chain.bones.front());
  return chain;
}

}  // namespace

TEST(PhysicsRagdollTest, CopyPoseMatchesBonesByNameUnderMatchingParents) {
  PhysicsWorld w;
  World& world = w.GetWorld();
  Transform& from = Bone(world, "Hips", nullptr, {0, 1, 0}, Rot::Euler(0, 30, 0));
  Transform& spine = Bone(world, "Spine", &from, {0, 0.2f, 0.05f}, Rot::Euler(10, 0, 0));
  Bone(world, "Head", &spine, {0, 0.5f, 0}, Rot::Euler(0, 0, 20));
  Bone(world, "Leg_L", &from, {-0.1f, -0.1f, 0}, Rot::Euler(0, 0, 5));
  Bone(world, "Tail", &from, {0, 0, -0.3f});  // the ragdoll has none
  from.SetLocalScale({2, 2, 2});

  Transform& to = Bone(world, "Hips", nullptr, {5, 0, 0});
  Transform& toSpine = Bone(world, "Spine", &to, {0, 0.3f, 0});
  Transform& toHead = Bone(world, "Head", &toSpine, {0, 0.4f, 0});
  Transform& toLeg = Bone(world, "Leg_R", &to, {0.1f, -0.1f, 0});  // no namesake: keeps its pose
  Transform& toNeck = Bone(world, "Neck", &to, {0, 0.4f, 0});
  Transform& toHeadUnderNeck = Bone(world, "Head", &toNeck, {0, 0.1f, 0});  // a "Head", but not under "Spine"

  Ragdoll::CopyPose(from, to);
  // The root bone's own local position is copied too: it was at (5, 0, 0).
  ExpectNear(to.LocalPosition(), {0, 1, 0});
  EXPECT_NEAR(Rot::Angle(to.LocalRotation(), Rot::Euler(0, 30, 0)), 0.0f, 1e-3f);
  ExpectNear(to.LocalScale(), Vec::One);  // scale is not copied
  ExpectNear(toSpine.LocalPosition(), {0, 0.2f, 0.05f});
  EXPECT_NEAR(Rot::Angle(toSpine.LocalRotation(), Rot::Euler(10, 0, 0)), 0.0f, 1e-3f);
  ExpectNear(toHead.LocalPosition(), {0, 0.5f, 0});
  EXPECT_NEAR(Rot::Angle(toHead.LocalRotation(), Rot::Euler(0, 0, 20)), 0.0f, 1e-3f);
  ExpectNear(toLeg.LocalPosition(), {0.1f, -0.1f, 0});
  // Matching by name alone would have found the source's "Head" and moved this bone to 0.5. The
  // source has no "Neck", so nothing beneath it is matched.
  ExpectNear(toHeadUnderNeck.LocalPosition(), {0, 0.1f, 0});
}

TEST(PhysicsRagdollTest, ChainFallsOntoTheFloorKeepingItsJoints) {
  PhysicsWorld w;
  World& world = w.GetWorld();
  w.Box("floor", {0, -0.5f, 0}, {20, 1, 20});
  // It covers x from 0.4 to 0.8 with its top at 0.5, beneath the chain that starts at x = 0.
  w.Box("step", {0.6f, 0.25f, 0}, {0.4f, 0.5f, 2});  // the chain drapes over it
  const int count = 6;
  const float length = 0.3f;
  Chain chain = MakeChain(world, {0, 2, 0}, count, length);

  // Pose it like a living body would be at death: bent, then copied.
  std::vector<Transform*> pose;
  Transform* parent = nullptr;
  for (int i = 0; i < count; ++i) {
    // The names must equal those from MakeChain, or nothing would be copied. The turns are local
    // and add up along the chain: 25, -15, 10, -30, -5 and -45 degrees.
    Transform& bone = Bone(world, "bone" + std::to_string(i), parent, i == 0 ? Vector3(0, 2, 0) : Vector3(length, 0, 0),
                           Rot::Euler(0, 0, i % 2 == 0 ? 25.0f : -40.0f));
    pose.push_back(&bone);
    parent = &bone;
  }
  pose.front()->GetGameObject().SetActive(false);
  chain.ragdoll->CopyPoseFrom(*pose.front());
  // The copied root position is local. (0, 2, 0) beneath a ragdoll object already at height 2
  // would be world height 4, so the world position is set again.
  chain.bones.front()->SetPosition({0, 2, 0});

  // Measured after posing and before the first step; expected[i - 1] belongs to the joint between
  // bones i - 1 and i.
  std::vector<float> expected;
  for (int i = 1; i < count; ++i)
    expected.push_back(Vec::Distance(chain.bones[i]->Position(), chain.bones[i - 1]->Position()));
  float startY = chain.bones.back()->Position().y;

  for (int frame = 0; frame < 300; ++frame) {
    w.Driver().Step();
    // Checked in every frame, so that a bone dipping through the floor or a joint stretching for a
    // moment is caught even if it recovers later.
    for (Transform* bone : chain.bones) {
      ASSERT_TRUE(IsFinite(bone->Position())) << "frame " << frame;
      ASSERT_GT(bone->Position().y, -0.02f) << "frame " << frame;  // never through the floor
    }
    for (int i = 1; i < count; ++i)
      ASSERT_NEAR(Vec::Distance(chain.bones[i]->Position(), chain.bones[i - 1]->Position()), expected[i - 1],
                  0.02f * length)
          << "joint " << i << " frame " << frame;
  }
  EXPECT_LT(chain.bones.back()->Position().y, startY - 0.5f);
  for (Rigidbody* body : chain.ragdoll->Bodies()) {
    EXPECT_LT(glm::length(body->Velocity()), 0.05f) << body->Name();
    EXPECT_TRUE(IsFinite(body->AngularVelocity()));
  }
}

TEST(PhysicsRagdollTest, KinematicRagdollHoldsItsPoseUntilReleased) {
  PhysicsWorld w;
  w.Box("floor", {0, -0.5f, 0}, {20, 1, 20});
  Chain chain = MakeChain(w.GetWorld(), {0, 1, 0}, 3, 0.3f);
  chain.ragdoll->SetKinematic(true);
  w.Driver().Step(30);
  // Two bone lengths of 0.3 along x, still at the starting height after 30 steps.
  ExpectNear(chain.bones.back()->Position(), {0.6f, 1, 0});
  chain.ragdoll->SetKinematic(false);
  w.Driver().Step(120);
  // Lying flat, a bone's origin is one capsule radius, 0.08, above the floor.
  EXPECT_LT(chain.bones.back()->Position().y, 0.2f);
  EXPECT_NEAR(Vec::Distance(chain.bones[2]->Position(), chain.bones[1]->Position()), 0.3f, 0.02f);
}

TEST(PhysicsRagdollTest, HarshStartsNeitherExplodeNorGoNonFinite) {
  struct Case {
    const char* name;
    double frame;
    Vector3 start;
    Vector3 kick;
  };
  // The throw covers 60 / 30 = 2 units in one frame, twice the floor's thickness. A solver that
  // looked only at the end positions could step right over it.
  const Case cases[] = {
      {"long frames", 1.0 / 10.0, {0, 3, 0}, Vec::Zero},
      {"half buried in the floor", 1.0 / 60.0, {0, -0.1f, 0}, Vec::Zero},
      {"thrown down hard", 1.0 / 30.0, {0, 2, 0}, {3, -60, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld w(c.frame);
    w.Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    Chain chain = MakeChain(w.GetWorld(), c.start, 5, 0.3f);
    for (Rigidbody* body : chain.ragdoll->Bodies()) body->SetVelocity(c.kick);
    // Given in seconds because the frame length differs: 4 seconds are 40 frames in the first case
    // and 240 in the second.
    w.Driver().StepSeconds(4.0);
    for (Transform* bone : chain.bones) {
      ASSERT_TRUE(IsFinite(bone->Position()));
      EXPECT_GT(bone->Position().y, -0.02f);
      // The upper limit catches a chain that the contacts or joints have flung upwards.
      EXPECT_LT(bone->Position().y, 0.5f);
    }
    for (int i = 1; i < 5; ++i)
      EXPECT_NEAR(Vec::Distance(chain.bones[i]->Position(), chain.bones[i - 1]->Position()), 0.3f, 0.01f);
    for (Rigidbody* body : chain.ragdoll->Bodies()) EXPECT_LT(glm::length(body->Velocity()), 0.1f);
  }
}
