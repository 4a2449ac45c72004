// Trigger contacts: OnTriggerEnter / OnTriggerExit once per pair, on both sides.
#include <functional>
#include <limits>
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
  pickups.reserve(3);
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

// The contact pass tests again only what moved since the last step: what a
// trigger's parents do, what a query in between takes in, and a second move
// before the step must all show.
TEST(PhysicsTriggerTest, ContactsFollowTriggersCarriedByTheirParents) {
  PhysicsWorld w;
  GameObject* body = w.Object("body", {0, 0, 0});
  GameObject* leg = w.GetWorld().CreateGameObject("leg", &body->GetTransform());
  GameObject* foot = w.GetWorld().CreateGameObject("foot", &leg->GetTransform());
  auto* footCollider = foot->AddComponent<SphereCollider>();
  footCollider->SetRadius(0.5f);
  footCollider->SetTrigger(true);
  auto* log = foot->AddComponent<ContactLog>();
  w.Box("pickup", {0, 0, 5}, Vec::One);
  w.Box("far", {0, 0, 40}, Vec::One);
  w.Driver().Step();

  body->GetTransform().SetPosition({0, 0, 5});
  w.Driver().Step();
  EXPECT_THAT(log->events, ElementsAre("enter pickup"));

  // A query between the move and the step takes the move in first.
  leg->GetTransform().SetLocalPosition({0, 0, 10});
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 15}, 0.1f, Physics::c_AllLayers, true).size(), 1u);
  w.Driver().Step();
  EXPECT_THAT(log->events, ElementsAre("enter pickup", "exit pickup"));

  // Two moves before one step: only where it ends counts.
  leg->GetTransform().SetLocalPosition({0, 0, 0});
  body->GetTransform().SetPosition({0, 0, 40});
  w.Driver().Step();
  EXPECT_THAT(log->events, ElementsAre("enter pickup", "exit pickup", "enter far"));

  // Moved again by the same parent after the step that saw the last move.
  body->GetTransform().SetPosition({0, 0, 5});
  w.Driver().Step();
  EXPECT_THAT(log->events, ElementsAre("enter pickup", "exit pickup", "enter far", "exit far", "enter pickup"));

  // Re-parented under something far away.
  GameObject* away = w.Object("away", {0, 0, 100});
  foot->GetTransform().SetParent(&away->GetTransform(), false);
  w.Driver().Step();
  EXPECT_THAT(log->events,
              ElementsAre("enter pickup", "exit pickup", "enter far", "exit far", "enter pickup", "exit pickup"));
}

TEST(PhysicsTriggerTest, TwoMovingTriggersMeetAndPartOnce) {
  PhysicsWorld w;
  SphereCollider* left = w.Sphere("left", {0, 0, 0}, 0.5f);
  SphereCollider* right = w.Sphere("right", {0, 0, 6}, 0.5f);
  left->SetTrigger(true);
  right->SetTrigger(true);
  auto* leftLog = left->GetGameObject().AddComponent<ContactLog>();
  auto* rightLog = right->GetGameObject().AddComponent<ContactLog>();
  // Both move every step, through each other and apart.
  for (int i = 1; i <= 6; ++i) {
    left->GetTransform().SetPosition({0, 0, static_cast<float>(i)});
    right->GetTransform().SetPosition({0, 0, 6.0f - static_cast<float>(i)});
    w.Driver().Step();
  }
  EXPECT_THAT(leftLog->events, ElementsAre("enter right", "exit right"));
  EXPECT_THAT(rightLog->events, ElementsAre("enter left", "exit left"));
}

TEST(PhysicsTriggerTest, ChangingAColliderInPlaceOpensAndClosesItsContacts) {
  struct Case {
    const char* what;
    std::function<void(SphereCollider& foot, BoxCollider& pickup)> leave;
    std::function<void(SphereCollider& foot, BoxCollider& pickup)> back;
  };
  const Case cases[] = {
      {"the only trigger made solid", [](SphereCollider& f, BoxCollider&) { f.SetTrigger(false); },
       [](SphereCollider& f, BoxCollider&) { f.SetTrigger(true); }},
      {"the pickup made a trigger too",
       [](SphereCollider&, BoxCollider& p) {
         p.SetSize({0.1f, 0.1f, 0.1f});
       },
       [](SphereCollider&, BoxCollider& p) {
         p.SetSize(Vec::One);
         p.SetTrigger(true);
       }},
      {"shrunk and grown", [](SphereCollider& f, BoxCollider&) { f.SetRadius(0.01f); },
       [](SphereCollider& f, BoxCollider&) { f.SetRadius(0.5f); }},
      {"centred elsewhere and back",
       [](SphereCollider& f, BoxCollider&) {
         f.SetCenter({0, 0, 20});
       },
       [](SphereCollider& f, BoxCollider&) { f.SetCenter(Vec::Zero); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FootAndPickup s;
    s.FootAt(4.0f);  // the foot's edge inside the pickup, clear of its centre
    c.leave(*s.foot, *s.pickup);
    s.w.Driver().Step();
    c.back(*s.foot, *s.pickup);
    s.w.Driver().Step();
    EXPECT_THAT(s.footLog->events, ElementsAre("enter pickup", "exit pickup", "enter pickup"));
  }
}

TEST(PhysicsTriggerTest, AColliderThatIsNotANumberLeavesTheOthersAlone) {
  FootAndPickup s;
  SphereCollider* lost = s.w.Sphere("lost", {0, 0, 5}, 0.5f);
  s.FootAt(5.0f);
  EXPECT_THAT(s.footLog->events, ElementsAre("enter pickup", "enter lost"));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  lost->GetTransform().SetPosition({nan, 0, nan});
  s.w.Driver().Step();
  s.FootAt(5.2f);
  EXPECT_THAT(s.footLog->events, ElementsAre("enter pickup", "enter lost", "exit lost"));
  lost->GetTransform().SetPosition({0, 0, 5});
  s.w.Driver().Step();
  s.FootAt(9.0f);
  EXPECT_THAT(s.footLog->events,
              ElementsAre("enter pickup", "enter lost", "exit lost", "enter lost", "exit pickup", "exit lost"));
}

TEST(PhysicsTriggerTest, AFallingBodysTriggerMeetsWhatItFallsThrough) {
  PhysicsWorld w;
  w.Box("ground", {0, -0.5f, 0}, {10, 1, 10});
  BoxCollider* zone = w.Box("zone", {0, 1, 0}, {4, 0.5f, 4});
  zone->SetTrigger(true);
  auto* zoneLog = zone->GetGameObject().AddComponent<ContactLog>();
  GameObject* ball = w.Object("ball", {0, 4, 0});
  ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
  ball->AddComponent<Rigidbody>();
  // Its sensor hangs below it, moved by the solver through its body.
  GameObject* sensor = w.GetWorld().CreateGameObject("sensor", &ball->GetTransform());
  auto* sensorCollider = sensor->AddComponent<SphereCollider>();
  sensorCollider->SetRadius(0.1f);
  sensorCollider->SetTrigger(true);
  w.Driver().Step(240);
  // The small sensor at the ball's centre is through first.
  EXPECT_THAT(zoneLog->events, ElementsAre("enter ball", "enter sensor", "exit sensor", "exit ball"));
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.25f, 0.01f);
}
