/*
 * Passes a component's requests on to its World: enabling goes to Activate or Deactivate, routines
 * and timed calls to the world's Routines with this component as their owner. The routine and
 * timed-call methods use m_GameObject without a null test, so they need an attached component.
 */
#include "engine/Component.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

const std::string& Component::Name() const { return m_GameObject->Name(); }

void Component::SetEnabled(bool enabled) {
  if (m_Enabled == enabled) return;
  m_Enabled = enabled;
  GameObject::Touch();
  // The flag is already stored, so an unattached component keeps the choice though no world is
  // told.
  if (!m_GameObject || !IsAlive()) return;
  World& world = m_GameObject->GetWorld();
  if (enabled)
    world.Activate(*this);
  else
    world.Deactivate(*this);
}

void Component::Describe(Fields& fields) { (void)fields; }

RoutineHandle Component::StartRoutine(Routine routine) {
  // The object must be active in its hierarchy, but m_Enabled is not asked, so a disabled
  // component can still start a routine.
  if (!IsAlive() || !m_GameObject->ActiveInHierarchy()) {
    Log::Warning("A routine cannot start on the inactive object '" + m_GameObject->Name() + "'");
    return {};
  }
  return m_GameObject->GetWorld().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { m_GameObject->GetWorld().Routines().Stop(handle); }

void Component::StopAllRoutines() { m_GameObject->GetWorld().Routines().StopAll(this); }

bool Component::IsRoutineRunning(RoutineHandle handle) const {
  return handle.IsValid() && m_GameObject->GetWorld().Routines().IsRunning(handle);
}

void Component::Invoke(std::function<void()> call, float seconds) {
  m_GameObject->GetWorld().Routines().Invoke(this, std::move(call), seconds);
}

void Component::CancelInvokes() { m_GameObject->GetWorld().Routines().CancelInvokes(this); }

bool Component::IsInvoking() const { return m_GameObject->GetWorld().Routines().IsInvoking(this); }

void Component::MarkTransformChanged() {
  if (IsAttached()) GetTransform().MarkChanged();
}

}  // namespace engine
