/*
 * Builds small physics scenes in code and records what happens in them. The collider helpers go
 * through one function that creates, places and layers an object, then add the collider and set
 * its dimensions. A test next steps the driver, and logs attached to the objects collect the
 * callbacks in the order they arrive. The raw pointers handed out refer to objects in the driver's
 * world, so use them only while the owning test world is alive.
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

// The tolerance applies to each component separately, not to the length of the difference.
inline void ExpectNear(const Vector3& _Actual, const Vector3& _Expected, float _Tolerance = 1e-4f) {
  EXPECT_NEAR(_Actual.x, _Expected.x, _Tolerance);
  EXPECT_NEAR(_Actual.y, _Expected.y, _Tolerance);
  EXPECT_NEAR(_Actual.z, _Expected.z, _Tolerance);
}

inline bool IsFinite(const Vector3& _V) { return std::isfinite(_V.x) && std::isfinite(_V.y) && std::isfinite(_V.z); }

class PhysicsWorld {
public:
  explicit PhysicsWorld(double _Step = 1.0 / 60.0)
      : m_Driver({.assetRoot = STRADDLE_ASSET_ROOT, .step = _Step, .loadBuildScenes = false}) {}

  HeadlessDriver& Driver() { return m_Driver; }
  World& GetWorld() { return m_Driver.GetWorld(); }

  GameObject* Object(const std::string& _Name, const Vector3& _Position, int _Layer = 0) {
    GameObject* o = GetWorld().CreateGameObject(_Name);
    o->GetTransform().SetPosition(_Position);
    o->SetLayer(_Layer);
    return o;
  }
  SphereCollider* Sphere(const std::string& _Name, const Vector3& _Position, float _Radius, int _Layer = 0) {
    auto* c = Object(_Name, _Position, _Layer)->AddComponent<SphereCollider>();
    c->SetRadius(_Radius);
    return c;
  }
  // _Size is the full edge length, unlike the half extents given to Shape::Box: a box of size one
  // at z = 5 begins at z = 4.5.
  BoxCollider* Box(const std::string& _Name, const Vector3& _Position, const Vector3& _Size,
                   const Quaternion& _Rotation = Rot::Identity, int _Layer = 0) {
    GameObject* o = Object(_Name, _Position, _Layer);
    o->GetTransform().SetRotation(_Rotation);
    auto* c = o->AddComponent<BoxCollider>();
    c->SetSize(_Size);
    return c;
  }
  CapsuleCollider* Capsule(const std::string& _Name, const Vector3& _Position, float _Radius, float _Height,
                           int _Direction = 1, int _Layer = 0) {
    auto* c = Object(_Name, _Position, _Layer)->AddComponent<CapsuleCollider>();
    c->SetRadius(_Radius);
    c->SetHeight(_Height);
    c->SetDirection(_Direction);
    return c;
  }

private:
  HeadlessDriver m_Driver;
};

// Records the trigger callbacks its object receives, as "enter Other" / "exit Other".
class ContactLog : public Component {
public:
  // Logged before the hook runs, because the hook may destroy or disable a collider and so cause
  // an exit at once. The other order would put that exit ahead of its enter. The hook is optional,
  // and calling an empty std::function would throw.
  void OnTriggerEnter(Collider& _Other) override {
    events.push_back("enter " + _Other.Name());
    if (onEnter) onEnter(_Other);
  }
  void OnTriggerExit(Collider& _Other) override { events.push_back("exit " + _Other.Name()); }

  std::vector<std::string> events;
  std::function<void(Collider&)> onEnter;
};

}  // namespace physics_test
