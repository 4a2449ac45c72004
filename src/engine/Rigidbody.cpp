/*
 * Holds a body's settings and motion state and enrolls it with PhysicsScene while enabled.
 * Impulses and velocity changes act on the velocity at once, whereas plain forces pile up in
 * m_Force until a step uses them.
 */
#include "engine/Rigidbody.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Physics.h"

namespace engine {

STRADDLE_COMPONENT(Rigidbody);

void Rigidbody::Describe(Fields& fields) {
  fields.Field("m_Mass", m_Mass);
  fields.Field("m_Drag", m_Drag);
  fields.Field("m_AngularDrag", m_AngularDrag);
  fields.Field("m_UseGravity", m_UseGravity);
  fields.Field("m_IsKinematic", m_IsKinematic);
  // Written as a negation so that NaN fails too; AddForce divides by the mass.
  if (!(m_Mass > 0.0f)) fields.Fail("m_Mass", "must be positive");
  if (m_Drag < 0.0f) fields.Fail("m_Drag", "must not be negative");
  if (m_AngularDrag < 0.0f) fields.Fail("m_AngularDrag", "must not be negative");
}

void Rigidbody::OnEnable() { PhysicsScene::Register(*this); }
void Rigidbody::OnDisable() { PhysicsScene::Unregister(*this); }

void Rigidbody::SetKinematic(bool isKinematic) {
  // Without this return, SetKinematic(false) on a body already falling would stop it in mid-air.
  if (m_IsKinematic == isKinematic) return;
  m_IsKinematic = isKinematic;
  // A kinematic body carries no simulated motion into its next fall.
  m_Velocity = Vec::Zero;
  m_AngularVelocity = Vec::Zero;
  m_Force = Vec::Zero;
}

void Rigidbody::SetMass(float mass) {
  if (mass > 0.0f) m_Mass = mass;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (m_IsKinematic) return;
  switch (mode) {
    case ForceMode::FORCE: m_Force += force; break;
    // An impulse of 10 on a mass of 2 adds 5 to the velocity.
    case ForceMode::IMPULSE: m_Velocity += force / m_Mass; break;
    case ForceMode::VELOCITY_CHANGE: m_Velocity += force; break;
  }
}

}  // namespace engine
