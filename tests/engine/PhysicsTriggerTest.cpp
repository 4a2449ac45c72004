// Trigger contacts: OnTriggerEnter / OnTriggerExit once per pair, on both sides.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhysicsTestWorld.h"

using namespace engine;
using physics_test::ContactLog;
using physics_test::PhysicsWorld;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A trigger sphere (the foot) and a pickup box the test moves it through.
struct FootAndPickup {
  PhysicsWorld w;
  SphereCollider* foot = w.Sphere("foot", {0, 0, 0}, 0.5f);
  BoxCollider* pickup = w.Box("pickup", {0, 0, 5}, Vec::One, Rot::Identity, LayerMask::NameToLayer("Currency"));
  ContactLog* footLog = foot->GetGameObject().AddComponent<ContactLog>();
  ContactLog* pickupLog = pickup->GetGameObject().AddComponent<ContactLog>();

  FootAndPickup() { foot->SetTrigger(true); }
  void FootAt(float z) {
    foot->GetTransform().SetPosition({0, 0, z});
    w.Driver().Step();
  }
};

}  // namespace

TEST(PhysicsTriggerTest, EnterAndExitOncePerPairOnBothSides) {
  FootAndPickup s;
  s.FootAt(1.0f);
  EXPECT_THAT(s.footLog->events, IsEmpty());
  for (float z : {4.0f, 4.5f, 5.0f, 5.5f}) s.FootAt(z);  // enters at 4.0 (touching), stays inside
  EXPECT_THAT(s.footLog->events, ElementsAre("enter pickup"));
  EXPECT_THAT(s.pickupLog->events, ElementsAre("enter foot"));
  s.FootAt(9.0f);
  s.FootAt(10.0f);
  EXPECT_THAT(s.footLog->events, ElementsAre("enter pickup", "exit pickup"));
  EXPECT_THAT(s.pickupLog->events, ElementsAre("enter foot", "exit foot"));
  s.FootAt(5.0f);  // and again on the way back
  EXPECT_THAT(s.footLog->events, ElementsAre("enter pickup", "exit pickup", "enter pickup"));
}

TEST(PhysicsTriggerTest, PairsWithoutATriggerReportNothing) {
  FootAndPickup s;
  s.foot->SetTrigger(false);
  s.FootAt(5.0f);
  EXPECT_THAT(s.footLog->events, IsEmpty());
  EXPECT_THAT(s.pickupLog->events, IsEmpty());
  // Colliders of one object never touch each other.
  auto* second = s.foot->GetGameObject().AddComponent<SphereCollider>();
  second->SetTrigger(true);
  s.w.Driver().Step();
  EXPECT_THAT(s.footLog->events, ElementsAre("enter pickup"));
}

TEST(PhysicsTriggerTest, DisablingEitherSideClosesTheContactOnce) {
  struct Case {
    const char* name;
    bool disableFoot;
    bool deactivateObject;
  };
  for (Case c : {Case{"foot collider off", true, false}, Case{"pickup collider off", false, false},
                 Case{"pickup object inactive", false, true}}) {
    SCOPED_TRACE(c.name);
    FootAndPickup s;
    s.FootAt(5.0f);
    Collider* side = c.disableFoot ? static_cast<Collider*>(s.foot) : s.pickup;
    if (c.deactivateObject)
      side->GetGameObject().SetActive(false);
    else
      side->SetEnabled(false);
    // Told at once, before the next step, and never again while it is off.
    EXPECT_THAT(s.footLog->events, ElementsAre("enter pickup", "exit pickup"));
    s.w.Driver().Step(3);
    EXPECT_THAT(s.footLog->events, ElementsAre("enter pickup", "exit pickup"));
    EXPECT_EQ(PhysicsScene::Find(s.w.GetWorld())->ContactCount(), 0);
    // Back on while still overlapping: a new contact.
    if (c.deactivateObject)
      side->GetGameObject().SetActive(true);
    else
      side->SetEnabled(true);
    s.w.Driver().Step();
    EXPECT_THAT(s.footLog->events, ElementsAre("enter pickup", "exit pickup", "enter pickup"));
  }
}

TEST(PhysicsTriggerTest, DestroyedObjectsCloseTheirContacts) {
  FootAndPickup s;
  s.FootAt(5.0f);
  s.w.GetWorld().Destroy(&s.pickup->GetGameObject());  // at the end of this frame
  s.w.Driver().Step();
  EXPECT_THAT(s.footLog->events, ElementsAre("enter pickup", "exit pickup"));
  s.w.Driver().Step(2);
  EXPECT_THAT(s.footLog->events, ElementsAre("enter pickup", "exit pickup"));
  EXPECT_EQ(PhysicsScene::Find(s.w.GetWorld())->ContactCount(), 0);
}

TEST(PhysicsTriggerTest, CallbacksMayDestroyOrDisableWhatTheyTouch) {
  PhysicsWorld w;
  SphereCollider* foot = w.Sphere("foot", {0, 0, 0}, 0.5f);
  foot->SetTrigger(true);
  auto* log = foot->GetGameObject().AddComponent<ContactLog>();
  // Three pickups entered in the same step; the first collected destroys itself
  // at once, the second turns the foot off.
  std::vector<BoxCollider*> pickups;
  for (int i = 0; i < 3; ++i) pickups.push_back(w.Box("coin" + std::to_string(i), {0.1f * i, 0, 0}, Vec::One));
  log->onEnter = [&](Collider& other) {
    if (other.Name() == "coin0") w.GetWorld().DestroyImmediate(&other.GetGameObject());
    if (other.Name() == "coin1") foot->SetEnabled(false);
  };
  w.Driver().Step(2);
  // coin0 is gone (its exit is still reported to the foot); the foot's
  // disabling closes coin1 and keeps coin2 from ever opening.
  EXPECT_THAT(log->events, ElementsAre("enter coin0", "exit coin0", "enter coin1", "exit coin1"));
  EXPECT_EQ(PhysicsScene::Find(w.GetWorld())->ContactCount(), 0);
}

TEST(PhysicsTriggerTest, EveryComponentOfACrowdedObjectHearsItsContacts) {
  // More components than the listener list keeps on the stack.
  FootAndPickup s;
  std::vector<ContactLog*> logs{s.pickupLog};
  for (int i = 0; i < 20; ++i) logs.push_back(s.pickup->GetGameObject().AddComponent<ContactLog>());
  s.FootAt(5.0f);
  s.FootAt(10.0f);
  for (ContactLog* log : logs) EXPECT_THAT(log->events, ElementsAre("enter foot", "exit foot"));
}
