/*
 * Broadcasts each phase change to the static event's listeners and then stores it, beginning with
 * the main menu at Start.
 */
#include "framework/FSMManager.h"

#include "engine/ComponentRegistry.h"

namespace straddle {

STRADDLE_COMPONENT(FSMManager);

void FSMManager::ChangePhase(GamePhase _GamePhase) {
  if (onGamePhaseChanged.HasListeners()) onGamePhaseChanged.Invoke(m_CurrentPhase, _GamePhase);
  m_CurrentPhase = _GamePhase;
}

void FSMManager::Start() { ChangePhase(GamePhase::MAIN_MENU); }

}  // namespace straddle
