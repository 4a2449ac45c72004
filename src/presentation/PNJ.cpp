/*
 * Gives a character a random idle at creation, then plays its defeat or victory animation when the
 * game phase turns to FAILURE or SUCCESS.
 */
#include "presentation/PNJ.h"

#include "engine/Animator.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Random.h"
#include "framework/FSMManager.h"

namespace straddle {

STRADDLE_COMPONENT(PNJ);

void PNJ::Describe(Fields& fields) { fields.Field("m_IdleCount", m_IdleCount).AtLeast(1); }

void PNJ::Awake() {
  m_Animator = GetGameObject().GetComponentInChildren<Animator>(true);
  if (m_Animator) m_Animator->SetInteger(c_IdlePickParameter, Random::Range(0, m_IdleCount));
  // The event is static and the handler captures this, so OnDestroy has to remove it before the
  // object goes away.
  FSMManager::onGamePhaseChanged.Add(this,
                                     [this](GamePhase old, GamePhase newValue) { OnGamePhaseChanged(old, newValue); });
}

void PNJ::OnDestroy() { FSMManager::onGamePhaseChanged.Remove(this); }

void PNJ::OnGamePhaseChanged(GamePhase old, GamePhase newValue) {
  (void)old;
  // Without an animator the object stays subscribed but ignores phase changes.
  if (!m_Animator) return;
  if (newValue == GamePhase::FAILURE)
    m_Animator->SetTrigger(c_DefeatTrigger);
  else if (newValue == GamePhase::SUCCESS)
    m_Animator->SetTrigger(c_VictoryTrigger);
}

}  // namespace straddle
