/*
 * Stamps the game time in Awake and measures age against it on each Update, destroying the whole
 * object and not just this component.
 */
#include "presentation/SelfDestroy.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace straddle {

STRADDLE_COMPONENT(SelfDestroy);

void SelfDestroy::Describe(Fields& fields) { fields.Field("m_Delay", m_Delay); }

void SelfDestroy::Awake() { m_Time = Time::TimeSinceStart(); }

void SelfDestroy::Update() {
  if (Time::TimeSinceStart() - m_Time > m_Delay) World::Current().Destroy(&GetGameObject());
}

}  // namespace straddle
