/*
 * Publishes the root, loads its service settings and passes game starts and ends to the managers
 * registered on it. HasGameStarted pairs those calls, so one game is counted once; a manager that
 * is absent is skipped.
 */
#include "services/QLManager.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "services/AnalyticsManager.h"
#include "services/QLDataManager.h"

namespace straddle {

STRADDLE_COMPONENT(QLManager);

void QLManager::Describe(Fields& _Fields) { _Fields.Field("qlConfig", qlConfig); }

void QLManager::Awake() {
  if (instance && instance != this)
    Log::Warning("[Gearloft - QLManager] a second publisher root was created; the newest one serves from now on");
  instance = this;
  m_Settings = ServiceSettings::Load();
  m_AnalyticsSdk.SetWritesToLog(qlConfig.IsLogActive(QLConfig::c_LogAnalyticsEvents));
}

void QLManager::Start() {
  // Waits for Start because dataManager is filled in by QLDataManager's own Awake.
  if (dataManager) dataManager->IncrementPlayerLaunchCount();
}

void QLManager::OnDestroy() {
  // When a newer root has taken over, destroying the older one must leave the pointer alone.
  if (instance == this) instance = nullptr;
}

void QLManager::OnGameStarted(int _Level) {
  if (HasGameStarted) return;
  HasGameStarted = true;
  if (analyticsManager) analyticsManager->OnGameStarted(_Level);
  if (dataManager) dataManager->IncrementPlayerGameCount();
}

void QLManager::OnGameFinished(bool _LevelComplete, float _Score) {
  if (!HasGameStarted) return;
  HasGameStarted = false;
  if (analyticsManager) analyticsManager->OnGameFinished(_LevelComplete, _Score);
  if (dataManager) dataManager->IncrementLevelPlayed(_LevelComplete);
}

}  // namespace straddle
