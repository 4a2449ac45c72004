/*
 * Forwards a component's state changes and timed work to its object's world, which runs the
 * activation steps and keeps routines and invokes under this component as owner. Only SetEnabled
 * and IsActiveAndEnabled allow for a missing GameObject; the other calls that use it need it set.
 */
#include "engine/Component.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

Transform& Component::GetTransform() const { return m_GameObject->GetTransform(); }

const std::string& Component::Name() const { return m_GameObject->Name(); }

bool Component::IsActiveAndEnabled() const {
  return m_Enabled && m_GameObject != nullptr && m_GameObject->ActiveInHierarchy() && IsAlive();
}

void Component::SetEnabled(bool _Enabled) {
  if (m_Enabled == _Enabled) return;
  // Stored before the world is told, so code run by that call sees the new state. Without an
  // object, just the flag changes.
  m_Enabled = _Enabled;
  if (!m_GameObject || !IsAlive()) return;
  World& world = m_GameObject->GetWorld();
  if (_Enabled)
    world.Activate(*this);
  else
    world.Deactivate(*this);
}

void Component::Describe(Fields& _Fields) { (void)_Fields; }

RoutineHandle Component::StartRoutine(Routine _Routine) {
  // Only the object's activity counts here: a disabled component on an active object can still
  // start routines.
  if (!IsAlive() || !m_GameObject->ActiveInHierarchy()) {
    Log::Warning("A routine cannot start on the inactive object '" + m_GameObject->Name() + "'");
    return {};
  }
  return m_GameObject->GetWorld().Routines().Start(this, std::move(_Routine));
}

void Component::StopRoutine(RoutineHandle _Handle) { m_GameObject->GetWorld().Routines().Stop(_Handle); }

void Component::StopAllRoutines() { m_GameObject->GetWorld().Routines().StopAll(this); }

bool Component::IsRoutineRunning(RoutineHandle _Handle) const {
  // Validity comes first, so an invalid handle never reaches the world.
  return _Handle.IsValid() && m_GameObject->GetWorld().Routines().IsRunning(_Handle);
}

void Component::Invoke(std::function<void()> _Call, float _Seconds) {
  m_GameObject->GetWorld().Routines().Invoke(this, std::move(_Call), _Seconds);
}

void Component::CancelInvokes() { m_GameObject->GetWorld().Routines().CancelInvokes(this); }

bool Component::IsInvoking() const { return m_GameObject->GetWorld().Routines().IsInvoking(this); }

}  // namespace engine
