/*
 * Awake hides the burst and starts an endless spin; Hit ends the spin, swaps the model for the
 * burst and leaves the destruction to a delayed routine.
 */
#include "rewards/ExtraLife.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace straddle {

STRADDLE_COMPONENT(ExtraLife);

void ExtraLife::Describe(Fields& fields) {
  fields.Required("m_ModelTr", m_ModelTr);
  fields.Required("m_HitGo", m_HitGo);
}

void ExtraLife::Awake() {
  m_HitGo->SetActive(false);
  m_Spin = StartRoutine(SpinCoroutine());
}

void ExtraLife::Hit() {
  StopRoutine(m_Spin);
  m_ModelTr->GetGameObject().SetActive(false);
  // Detached with its world pose kept, the burst no longer moves or dies with this object, so
  // DestroyCoroutine has to destroy it separately.
  m_HitGo->GetTransform().SetParent(nullptr, true);
  m_HitGo->SetActive(true);
  StartRoutine(DestroyCoroutine());
}

Routine ExtraLife::SpinCoroutine() {
  float clock = 0.0f;
  while (true) {
    // A frame that overshoots is clamped: at clock 1.02 the angle is 360, not 367.2.
    m_ModelTr->SetRotation(Rot::AngleAxis(std::min(360.0f * clock, 360.0f), Vec::Up));
    if (clock >= 1.0f) clock = 0.0f;
    co_await NextFrame{};
    clock += Time::DeltaTime();
  }
}

Routine ExtraLife::DestroyCoroutine() {
  co_await WaitSeconds{c_DestroyDelay};
  World& world = GetGameObject().GetWorld();
  world.Destroy(m_HitGo);
  world.Destroy(&GetGameObject());
}

}  // namespace straddle
