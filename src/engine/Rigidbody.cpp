/*
 * Holds a body's mass, drag and motion state and registers it with PhysicsScene as it enables.
 * Impulses and velocity changes act on the velocity at once, while plain forces add up in m_Force
 * for the next step.
 */
#include "engine/Rigidbody.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Physics.h"

namespace engine {

STRADDLE_COMPONENT(Rigidbody);

void Rigidbody::Describe(Fields& _Fields) {
  _Fields.Field("m_Mass", m_Mass);
  _Fields.Field("m_Drag", m_Drag);
  _Fields.Field("m_AngularDrag", m_AngularDrag);
  _Fields.Field("m_UseGravity", m_UseGravity);
  _Fields.Field("m_IsKinematic", m_IsKinematic);
  // Written as a negation so that NaN fails as well.
  if (!(m_Mass > 0.0f)) _Fields.Fail("m_Mass", "must be positive");
  if (m_Drag < 0.0f) _Fields.Fail("m_Drag", "must not be negative");
  if (m_AngularDrag < 0.0f) _Fields.Fail("m_AngularDrag", "must not be negative");
}

void Rigidbody::OnEnable() { PhysicsScene::Register(*this); }
void Rigidbody::OnDisable() { PhysicsScene::Unregister(*this); }

void Rigidbody::SetKinematic(bool _IsKinematic) {
  // Setting the present mode again returns early, so a body already falling keeps its velocity.
  if (m_IsKinematic == _IsKinematic) return;
  m_IsKinematic = _IsKinematic;
  // A kinematic body carries no simulated motion into its next fall.
  m_Velocity = Vec::Zero;
  m_AngularVelocity = Vec::Zero;
  m_Force = Vec::Zero;
}

void Rigidbody::SetMass(float _Mass) {
  if (_Mass > 0.0f) m_Mass = _Mass;
}

void Rigidbody::AddForce(const Vector3& _Force, ForceMode _Mode) {
  if (m_IsKinematic) return;
  switch (_Mode) {
    case ForceMode::FORCE: m_Force += _Force; break;
    // At mass 2 an impulse of 6 adds 3 to the velocity.
    case ForceMode::IMPULSE: m_Velocity += _Force / m_Mass; break;
    case ForceMode::VELOCITY_CHANGE: m_Velocity += _Force; break;
  }
}

}  // namespace engine
