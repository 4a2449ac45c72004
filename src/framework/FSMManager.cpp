/*
 * Announces a phase change to the listeners before storing it, starting with the main menu when
 * the component starts.
 */
#include "framework/FSMManager.h"

#include "engine/ComponentRegistry.h"

namespace straddle {

STRADDLE_COMPONENT(FSMManager);

void FSMManager::ChangePhase(GamePhase gamePhase) {
  if (onGamePhaseChanged.HasListeners()) onGamePhaseChanged.Invoke(m_CurrentPhase, gamePhase);
  m_CurrentPhase = gamePhase;
}

void FSMManager::Start() { ChangePhase(GamePhase::MAIN_MENU); }

}  // namespace straddle
