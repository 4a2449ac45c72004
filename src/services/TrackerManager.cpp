/*
 * Turns game phase changes into start and finish reports for QLManager. The level is read on
 * entering MAIN_MENU and reused by each GAME phase until the next menu, so a level saved in
 * between is not reported yet.
 */
#include "services/TrackerManager.h"

#include "engine/ComponentRegistry.h"
#include "framework/FSMManager.h"
#include "framework/SaveManager.h"
#include "services/QLManager.h"

namespace straddle {

STRADDLE_COMPONENT(TrackerManager);

void TrackerManager::Awake() {
  m_SaveManager = SaveManager::Instance();
  FSMManager::onGamePhaseChanged.Add(this,
                                     [this](GamePhase old, GamePhase newValue) { OnGamePhaseChanged(old, newValue); });
}

// The event is static and its handler captures this, so it must not outlive the component.
void TrackerManager::OnDestroy() { FSMManager::onGamePhaseChanged.Remove(this); }

void TrackerManager::OnGamePhaseChanged(GamePhase oldPhase, GamePhase newPhase) {
  (void)oldPhase;
  QLManager* root = QLManager::instance;
  switch (newPhase) {
    case GamePhase::MAIN_MENU:
      // Without a SaveManager the last level stays, 0 at first.
      if (m_SaveManager) m_CurrentLevel = m_SaveManager->GetLevel();
      break;
    case GamePhase::GAME:
      if (root) root->OnGameStarted(m_CurrentLevel);
      break;
    case GamePhase::SUCCESS:
      if (root) root->OnGameFinished(true, 0.0f);
      break;
    case GamePhase::FAILURE:
      if (root) root->OnGameFinished(false, 0.0f);
      break;
    default: break;
  }
}

}  // namespace straddle
