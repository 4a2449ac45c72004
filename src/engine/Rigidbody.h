#pragma once
// Rigidbody: an object that physics moves.
//
//   kinematic   moved only by its Transform; other bodies rest on it
//   dynamic     gravity, forces and velocity integrated by PhysicsScene::Step,
//               pushed out of static and kinematic colliders with friction
//
// A body owns the non-trigger colliders on its object and on children that
// have no body of their own. For contacts a dynamic body's colliders are
// stood in for by spheres: a sphere is itself, a capsule a row of spheres
// along its axis, a box a grid of spheres of its smallest half size (inside
// the box, so a box rests on its faces at the right height, slightly rounded
// at the edges). Friction is sliding friction and contacts do not make
// bodies roll. Dynamic bodies do not collide with each other.
//
// SetKinematic(false) lets a body fall from where it is, from rest.

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class ForceMode {
  FORCE,            // newtons, spread over the next step
  IMPULSE,          // an instant change of momentum
  VELOCITY_CHANGE,  // an instant change of velocity, whatever the mass
};

class Rigidbody : public Component {
public:
  void Describe(Fields& fields) override;
  void OnEnable() override;
  void OnDisable() override;

  bool IsKinematic() const { return m_IsKinematic; }
  void SetKinematic(bool isKinematic);
  // Dynamic, enabled and active: what the step moves.
  bool IsSimulated() const { return !m_IsKinematic && IsActiveAndEnabled(); }

  bool UseGravity() const { return m_UseGravity; }
  void SetUseGravity(bool useGravity) { m_UseGravity = useGravity; }
  float Mass() const { return m_Mass; }
  // Non-positive masses are refused (the mass stays as it was).
  void SetMass(float mass);
  float Drag() const { return m_Drag; }
  void SetDrag(float drag) { m_Drag = drag < 0.0f ? 0.0f : drag; }
  float AngularDrag() const { return m_AngularDrag; }
  void SetAngularDrag(float drag) { m_AngularDrag = drag < 0.0f ? 0.0f : drag; }

  const Vector3& Velocity() const { return m_Velocity; }
  void SetVelocity(const Vector3& velocity) { m_Velocity = velocity; }
  // Radians per second about a world axis.
  const Vector3& AngularVelocity() const { return m_AngularVelocity; }
  void SetAngularVelocity(const Vector3& angularVelocity) { m_AngularVelocity = angularVelocity; }
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::FORCE);
  // True when a contact held the body during the last step.
  bool IsTouching() const { return m_Touching; }

private:
  friend class BodySolver;

  float m_Mass = 1.0f;
  float m_Drag = 0.0f;
  float m_AngularDrag = 0.05f;
  bool m_UseGravity = true;
  bool m_IsKinematic = false;

  Vector3 m_Velocity{0.0f};
  Vector3 m_AngularVelocity{0.0f};
  Vector3 m_Force{0.0f};  // accumulated until the next step
  bool m_Touching = false;
};

}  // namespace engine
