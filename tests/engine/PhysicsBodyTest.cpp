// Rigidbodies: falling, resting on static colliders, kinematic switching.
#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "PhysicsTestWorld.h"
#include "engine/AssetError.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Time.h"

using namespace engine;
using physics_test::ExpectNear;
using physics_test::IsFinite;
using physics_test::PhysicsWorld;

namespace {

enum class BodyShape { SPHERE, CAPSULE, BOX };

// A dynamic body of the given shape at position; returns its body. Each
// shape's lowest point is 0.25 below its centre.
Rigidbody* DropBody(PhysicsWorld& w, BodyShape shape, const Vector3& position) {
  GameObject* o = w.Object("body", position);
  switch (shape) {
    case BodyShape::SPHERE: o->AddComponent<SphereCollider>()->SetRadius(0.25f); break;
    case BodyShape::CAPSULE: {
      auto* c = o->AddComponent<CapsuleCollider>();
      c->SetRadius(0.25f);
      c->SetHeight(1.5f);
      c->SetDirection(0);  // lying across
      break;
    }
    case BodyShape::BOX: o->AddComponent<BoxCollider>()->SetSize({1.0f, 0.5f, 2.0f}); break;
  }
  return o->AddComponent<Rigidbody>();
}

float Y(const Rigidbody* body) { return body->GetTransform().Position().y; }

}  // namespace

TEST(PhysicsBodyTest, EachShapeFallsAndComesToRestOnABox) {
  for (BodyShape shape : {BodyShape::SPHERE, BodyShape::CAPSULE, BodyShape::BOX}) {
    // A failure shows the shape as its number: 0 for the sphere, 1 for the capsule, 2 for the box.
    SCOPED_TRACE(static_cast<int>(shape));
    PhysicsWorld w;
    w.Box("ground", {0, -0.5f, 0}, {10, 1, 10});  // top at y = 0
    Rigidbody* body = DropBody(w, shape, {0, 3, 0});
    // Ten frames are a sixth of a second. At about 9.8 m/s² that gives 1.6 m/s and a drop of 0.14,
    // just past both limits below.
    w.Driver().Step(10);
    EXPECT_LT(Y(body), 3.0f - 0.1f);
    EXPECT_LT(body->Velocity().y, -1.0f);
    // Brings the total to three seconds. The fall of 2.75 takes about 0.75 of them, and the rest
    // is for settling.
    w.Driver().Step(170);
    EXPECT_NEAR(Y(body), 0.25f, 0.01f);
    EXPECT_NEAR(glm::length(body->Velocity()), 0.0f, 0.01f);
    EXPECT_TRUE(body->IsTouching());
    // Multiplying by (1, 0, 1) drops the height, so only sideways drift is compared with zero.
    ExpectNear(body->GetTransform().Position() * Vector3(1, 0, 1), Vec::Zero, 1e-3f);  // straight down
  }
}

TEST(PhysicsBodyTest, SlidesOffTheEdgeItOverhangs) {
  PhysicsWorld w;
  w.Box("ledge", {0, -0.5f, 0}, {2, 1, 2});  // top at 0, edge at x = 1
  // Friction slides, it does not roll: a ball held at the edge where the
  // slope is gentler than the friction, gone where it is steeper.
  Rigidbody* held = DropBody(w, BodyShape::SPHERE, {1.1f, 1, 0.5f});
  // The slope under a ball follows from its overhang over its radius. Here it is 0.2 / 0.25, about
  // 53 degrees, while the held ball has 0.1 / 0.25, about 24 degrees. Their z positions are 1
  // apart, so the two never start in contact.
  Rigidbody* ball = DropBody(w, BodyShape::SPHERE, {1.2f, 1, -0.5f});
  w.Driver().Step(240);
  EXPECT_GT(Y(held), 0.2f);
  // More than a radius beyond the edge at x = 1, so the ball has cleared the ledge. The next check
  // puts it below the ledge's underside at y = -1.
  EXPECT_GT(ball->GetTransform().Position().x, 1.25f);
  EXPECT_LT(Y(ball), -1.0f);

  // A push along the top is slowed by friction and stops on it.
  Rigidbody* slider = DropBody(w, BodyShape::BOX, {-0.5f, 0.25f, 0});
  slider->SetVelocity({1.0f, 0, 0});
  w.Driver().Step(60);
  EXPECT_NEAR(Y(slider), 0.25f, 0.01f);
  // The slider travels less than half a unit, which keeps its right side short of x = 0.5 and away
  // from the held ball.
  EXPECT_LT(slider->GetTransform().Position().x, 0.0f);
  EXPECT_NEAR(slider->Velocity().x, 0.0f, 1e-3f);
}

TEST(PhysicsBodyTest, KinematicBodiesStayUntilTurnedDynamic) {
  PhysicsWorld w;
  w.Box("ground", {0, -10.5f, 0}, {10, 1, 10});
  Rigidbody* platform = DropBody(w, BodyShape::BOX, {0, 1, 0});
  platform->SetKinematic(true);
  platform->SetVelocity({0, 5, 0});  // ignored while kinematic
  platform->AddForce({0, 100, 0});
  w.Driver().Step(30);
  // Zero tolerance: a kinematic body must not move at all, not even by rounding.
  ExpectNear(platform->GetTransform().Position(), {0, 1, 0}, 0.0f);

  // Moved by its transform only; a dynamic body rests on it and is carried
  // by nothing but its own contact.
  platform->GetTransform().SetPosition({0, 2, 0});
  Rigidbody* ball = DropBody(w, BodyShape::SPHERE, {0, 3, 0});
  w.Driver().Step(60);
  EXPECT_NEAR(Y(ball), 2.0f + 0.25f + 0.25f, 0.01f);

  platform->SetKinematic(false);  // the ride is lost
  float before = Y(platform);
  w.Driver().Step(1);
  // One step of gravity adds only about 0.16 m/s, so if the velocity of 5 set earlier had
  // survived, the platform would rise here.
  EXPECT_LT(Y(platform), before);
  EXPECT_LT(platform->Velocity().y, 0.0f);
  w.Driver().Step(120);
  // Falling from y = 2 to -9.75 takes about 1.55 s, and 121 frames give it 2.
  EXPECT_NEAR(Y(platform), -10.0f + 0.25f, 0.01f);
}

TEST(PhysicsBodyTest, ForcesAndSpinMoveADynamicBody) {
  PhysicsWorld w;
  Rigidbody* body = DropBody(w, BodyShape::SPHERE, {0, 0, 0});
  body->SetUseGravity(false);
  body->SetMass(2.0f);
  body->AddForce({120, 0, 0});  // one frame of 60 N/kg: +1 m/s
  body->SetAngularVelocity({0, Mathf::PI, 0});
  // Any drag would eat into the spin and leave the body short of the half turn checked below.
  body->SetAngularDrag(0.0f);
  w.Driver().Step(1);
  EXPECT_NEAR(body->Velocity().x, 1.0f, 1e-4f);
  w.Driver().Step(59);
  // The force lasts for one step only. Were it kept, the speed would grow by 1 m/s each frame and
  // the body would be about 30 units away.
  EXPECT_NEAR(body->GetTransform().Position().x, 1.0f, 0.02f);
  // Half a turn in a second.
  EXPECT_NEAR(Rot::Angle(body->GetTransform().Rotation(), Rot::Identity), 180.0f, 1.0f);
  // An impulse acts at once, without a step: 3 / 2 kg = 1.5 m/s.
  body->AddForce({0, 0, 3}, ForceMode::IMPULSE);
  EXPECT_NEAR(body->Velocity().z, 1.5f, 1e-5f);
}

TEST(PhysicsBodyTest, TimeScaleZeroFreezesBodies) {
  PhysicsWorld w;
  Rigidbody* body = DropBody(w, BodyShape::SPHERE, {0, 5, 0});
  w.Driver().Step(5);
  Vector3 position = body->GetTransform().Position();
  Vector3 velocity = body->Velocity();
  // The scale belongs to Time and not to this world, so it has to be put back to 1 before the fall
  // can resume.
  Time::SetTimeScale(0.0f);
  w.Driver().Step(30);
  ExpectNear(body->GetTransform().Position(), position, 0.0f);
  ExpectNear(body->Velocity(), velocity, 0.0f);
  Time::SetTimeScale(1.0f);
  w.Driver().Step(1);
  EXPECT_LT(Y(body), position.y);
}

TEST(PhysicsBodyTest, LongFramesDoNotTunnelThroughThinFloors) {
  PhysicsWorld w(1.0 / 10.0);
  w.Box("thin floor", {0, -0.05f, 0}, {4, 0.1f, 4});
  GameObject* o = w.Object("pebble", {0, 30, 0});
  // Floor and pebble together are 0.2 thick, a twelfth of the distance covered in one frame at
  // impact. Testing only the positions at the end of each frame could miss the floor altogether.
  o->AddComponent<SphereCollider>()->SetRadius(0.05f);
  auto* pebble = o->AddComponent<Rigidbody>();
  w.Driver().Step(40);  // hits at about 24 m/s, 2.4 m per frame
  EXPECT_NEAR(Y(pebble), 0.05f, 0.01f);
  EXPECT_TRUE(IsFinite(pebble->Velocity()));
}

TEST(PhysicsBodyTest, AuthoredFieldsAreRead) {
  for (const char* type : {"SphereCollider", "BoxCollider", "CapsuleCollider", "Rigidbody", "RagdollJoint", "Ragdoll"})
    EXPECT_TRUE(ComponentRegistry::Has(type)) << type;
  PhysicsWorld w;
  GameObject* o = w.Object("o", Vec::Zero);
  auto* box = o->AddComponent<BoxCollider>();
  nlohmann::json j = nlohmann::json::parse(R"({"m_Center": [0, 1, 0], "m_Size": [1, 2, 3], "m_IsTrigger": true})");
  Fields fields(j, "Templates/Coin");
  box->Describe(fields);
  // Has to follow Describe, because only then have the fields been asked for.
  fields.CheckAllUsed();
  ExpectNear(box->Center(), {0, 1, 0});
  ExpectNear(box->Size(), {1, 2, 3});
  EXPECT_TRUE(box->IsTrigger());
  auto* body = o->AddComponent<Rigidbody>();
  nlohmann::json b = nlohmann::json::parse(R"({"m_Mass": 3, "m_IsKinematic": true, "m_UseGravity": false})");
  Fields bodyFields(b, "Templates/Coin");
  body->Describe(bodyFields);
  bodyFields.CheckAllUsed();
  EXPECT_EQ(body->Mass(), 3.0f);
  // Bodies start out dynamic and under gravity, as the falling tests show, so both of these values
  // prove that the field was read.
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_FALSE(body->UseGravity());
}

TEST(PhysicsBodyTest, AuthoredValuesAreCheckedAtLoad) {
  struct Case {
    const char* json;
    const char* field;
  };
  const Case cases[] = {
      {R"({"m_Mass": 0})", "m_Mass"}, {R"({"m_Mass": -2})", "m_Mass"}, {R"({"m_Drag": -1})", "m_Drag"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    PhysicsWorld w;
    Rigidbody* body = w.Object("o", Vec::Zero)->AddComponent<Rigidbody>();
    nlohmann::json j = nlohmann::json::parse(c.json);
    Fields fields(j, "Templates/Platform");
    try {
      body->Describe(fields);
      ADD_FAILURE() << "accepted";
    } catch (const AssetError& error) {
      EXPECT_NE(std::string(error.what()).find(c.field), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find("Templates/Platform"), std::string::npos) << error.what();
    }
  }
  PhysicsWorld w;
  auto* capsule = w.Object("o", Vec::Zero)->AddComponent<CapsuleCollider>();
  nlohmann::json j = nlohmann::json::parse(R"({"m_Direction": 3})");
  Fields fields(j, "Templates/Rail");
  EXPECT_THROW(capsule->Describe(fields), AssetError);
}

// The solver keeps which colliders hold still and finds them near its bodies
// through the broad phase: every change to what a body rests on must show.
TEST(PhysicsBodyTest, WhatABodyRestsOnFollowsEveryChangeToIt) {
  struct Case {
    const char* what;
    std::function<void(PhysicsWorld& w, BoxCollider& ground)> change;
    bool falls;
  };
  const Case cases[] = {
      {"nothing", [](PhysicsWorld&, BoxCollider&) {}, false},
      {"moved away",
       [](PhysicsWorld&, BoxCollider& g) {
         g.GetTransform().SetPosition({30, -0.5f, 0});
       },
       true},
      {"moved away by its parent",
       [](PhysicsWorld& w, BoxCollider& g) {
         GameObject* holder = w.Object("holder", Vec::Zero);
         g.GetTransform().SetParent(&holder->GetTransform());
         w.Driver().Step();
         holder->GetTransform().SetPosition({0, 0, 30});
       },
       true},
      {"made a trigger", [](PhysicsWorld&, BoxCollider& g) { g.SetTrigger(true); }, true},
      {"switched off", [](PhysicsWorld&, BoxCollider& g) { g.SetEnabled(false); }, true},
      {"shrunk to a strip beside it",
       [](PhysicsWorld&, BoxCollider& g) {
         g.SetCenter({3, 0, 0});
         g.SetSize({1, 1, 1});
       },
       true},
      {"made part of a falling body",
       [](PhysicsWorld&, BoxCollider& g) { g.GetGameObject().AddComponent<Rigidbody>(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PhysicsWorld w;
    BoxCollider* ground = w.Box("ground", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody* ball = DropBody(w, BodyShape::SPHERE, {0, 1, 0});
    w.Driver().Step(120);
    ASSERT_NEAR(Y(ball), 0.25f, 0.01f);
    c.change(w, *ground);
    w.Driver().Step(60);
    if (c.falls)
      EXPECT_LT(Y(ball), -1.0f);
    else
      EXPECT_NEAR(Y(ball), 0.25f, 0.01f);
  }
}

TEST(PhysicsBodyTest, ACollidersBodyFollowsTheHierarchyAndTheKinematicFlag) {
  PhysicsWorld w;
  w.Box("ground", {0, -10.5f, 0}, {10, 1, 10});
  Rigidbody* platform = DropBody(w, BodyShape::BOX, {0, 1, 0});
  platform->SetKinematic(true);
  Rigidbody* ball = DropBody(w, BodyShape::SPHERE, {0, 2, 0});
  // A loose collider re-parented onto the kinematic platform is one of its
  // parts: still, and something the ball rests on.
  SphereCollider* knob = w.Sphere("knob", {3, 1, 0}, 0.2f);
  w.Driver().Step(60);
  knob->GetTransform().SetParent(&platform->GetTransform());
  w.Driver().Step(60);
  EXPECT_NEAR(Y(ball), 1.25f + 0.25f, 0.01f);
  EXPECT_NEAR(knob->GetTransform().Position().y, 1.0f, 1e-4f);
  // Turned dynamic, the platform falls with its knob, and the ball after it.
  platform->SetKinematic(false);
  w.Driver().Step(120);
  EXPECT_NEAR(Y(platform), -10.0f + 0.25f, 0.05f);
  EXPECT_LT(knob->GetTransform().Position().y, -5.0f);
  EXPECT_LT(Y(ball), -5.0f);
}
