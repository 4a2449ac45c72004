/*
 * Builds a world run by a headless driver and fills it with objects carrying colliders, so that a
 * test can place shapes, step the driver and check the outcome. The collider helpers share one
 * object helper, which sets position and layer before the collider is added. A separate component
 * keeps trigger callbacks as strings in order of arrival, so a test can compare a whole sequence
 * at once.
 */
#pragma once
// A headless app with helpers that place colliders, for the physics tests.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Collider.h"
#include "engine/Physics.h"
#include "engine/Rigidbody.h"
#include "engine/World.h"
#include "engine/platform/headless/HeadlessDriver.h"

namespace physics_test {

using namespace engine;

// The tolerance bounds each axis, not the distance: at the default, an error of 0.00009 on all
// three axes passes, though its length is about 0.00016.
inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class PhysicsWorld {
public:
  // The step is in seconds, so at the default 240 driver steps are 4 seconds of simulation.
  explicit PhysicsWorld(double step = 1.0 / 60.0)
      : m_Driver({.assetRoot = STRADDLE_ASSET_ROOT, .step = step, .loadBuildScenes = false}) {}

  HeadlessDriver& Driver() { return m_Driver; }
  World& GetWorld() { return m_Driver.GetWorld(); }

  GameObject* Object(const std::string& name, const Vector3& position, int layer = 0) {
    GameObject* o = GetWorld().CreateGameObject(name);
    o->GetTransform().SetPosition(position);
    o->SetLayer(layer);
    return o;
  }
  SphereCollider* Sphere(const std::string& name, const Vector3& position, float radius, int layer = 0) {
    auto* c = Object(name, position, layer)->AddComponent<SphereCollider>();
    c->SetRadius(radius);
    return c;
  }
  BoxCollider* Box(const std::string& name, const Vector3& position, const Vector3& size,
                   const Quaternion& rotation = Rot::Identity, int layer = 0) {
    GameObject* o = Object(name, position, layer);
    o->GetTransform().SetRotation(rotation);
    auto* c = o->AddComponent<BoxCollider>();
    c->SetSize(size);
    return c;
  }
  CapsuleCollider* Capsule(const std::string& name, const Vector3& position, float radius, float height,
                           int direction = 1, int layer = 0) {
    auto* c = Object(name, position, layer)->AddComponent<CapsuleCollider>();
    c->SetRadius(radius);
    c->SetHeight(height);
    c->SetDirection(direction);
    return c;
  }

private:
  HeadlessDriver m_Driver;
};

// Records the trigger callbacks its object receives, as "enter Other" / "exit Other".
class ContactLog : public Component {
public:
  void OnTriggerEnter(Collider& other) override {
    events.push_back("enter " + other.Name());
    // Runs after the entry is logged, because the hook may destroy the other object or disable a
    // collider: the exit this causes must come second in the log.
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.Name()); }

  std::vector<std::string> events;
  std::function<void(Collider&)> onEnter;
};

}  // namespace physics_test
