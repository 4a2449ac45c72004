/*
 * Draws a random idle variant at creation, then turns the SUCCESS and FAILURE phases into animator
 * triggers. The phase callback captures this object, so OnDestroy has to remove it.
 */
#include "presentation/PNJ.h"

#include "engine/Animator.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Random.h"
#include "framework/FSMManager.h"

namespace straddle {

STRADDLE_COMPONENT(PNJ);

void PNJ::Describe(Fields& _Fields) {
  _Fields.Field("m_IdleCount", m_IdleCount);
  if (m_IdleCount < 1) _Fields.Fail(_Fields.Where("m_IdleCount"), "must be at least 1");
}

void PNJ::Awake() {
  m_Animator = GetGameObject().GetComponentInChildren<Animator>(true);
  // Range leaves out its upper bound, so a count of 2 draws 0 or 1, and the minimum count of 1
  // always draws 0.
  if (m_Animator) m_Animator->SetInteger(c_IdlePickParameter, Random::Range(0, m_IdleCount));
  FSMManager::onGamePhaseChanged.Add(this, [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
}

void PNJ::OnDestroy() { FSMManager::onGamePhaseChanged.Remove(this); }

void PNJ::OnGamePhaseChanged(GamePhase _Old, GamePhase _New) {
  (void)_Old;
  if (!m_Animator) return;
  if (_New == GamePhase::FAILURE) m_Animator->SetTrigger(c_DefeatTrigger);
  else if (_New == GamePhase::SUCCESS) m_Animator->SetTrigger(c_VictoryTrigger);
}

}  // namespace straddle
