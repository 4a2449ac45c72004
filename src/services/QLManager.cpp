/*
 * Publishes itself as the instance the other managers look up when they wake, then passes game
 * starts and ends on to analytics and the stored counters. HasGameStarted pairs the two calls, so
 * one game is counted once.
 */
#include "services/QLManager.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "services/AnalyticsManager.h"
#include "services/QLDataManager.h"

namespace straddle {

STRADDLE_COMPONENT(QLManager);

void QLManager::Describe(Fields& fields) { fields.Field("qlConfig", qlConfig); }

void QLManager::Awake() {
  if (instance && instance != this)
    Log::Warning("[Gearloft - QLManager] a second publisher root was created; the newest one serves from now on");
  instance = this;
  // Loaded in Awake because RequestManager::Awake reads the base address from these settings.
  m_Settings = ServiceSettings::Load();
  m_AnalyticsSdk.SetWritesToLog(qlConfig.IsLogActive(QLConfig::c_LogAnalyticsEvents));
}

void QLManager::Start() {
  if (dataManager) dataManager->IncrementPlayerLaunchCount();
}

void QLManager::OnDestroy() {
  // A root that was replaced by a newer one must not clear the newer one's pointer.
  if (instance == this) instance = nullptr;
}

void QLManager::OnGameStarted(int level) {
  if (HasGameStarted) return;
  HasGameStarted = true;
  if (analyticsManager) analyticsManager->OnGameStarted(level);
  if (dataManager) dataManager->IncrementPlayerGameCount();
}

void QLManager::OnGameFinished(bool levelComplete, float score) {
  if (!HasGameStarted) return;
  HasGameStarted = false;
  if (analyticsManager) analyticsManager->OnGameFinished(levelComplete, score);
  if (dataManager) dataManager->IncrementLevelPlayed(levelComplete);
}

}  // namespace straddle
