/*
 * Keeps the publisher layer's numbers and flags under fixed keys, with a default for reads made
 * before a value is stored. The ad and level counters take one path: read, add one, store, then
 * compare the new total with a milestone list. A match goes to attribution and analytics, and a
 * stored flag keeps it from being reported again. Reporting goes through QLManager::instance, so
 * without a root the counters still advance.
 */
#include "services/QLDataManager.h"

#include <chrono>

#include "engine/ComponentRegistry.h"
#include "services/AnalyticsSdk.h"
#include "services/AttributionManager.h"
#include "services/QLManager.h"
#include "services/Uuid.h"

namespace straddle {

STRADDLE_COMPONENT(QLDataManager);

QLDataManager::QLDataManager() : ADataManager("", 1) {}

// The root's Awake must have run first, since it sets the instance read here. Without a root the
// device key is not made at this point, but the time stamp below still is.
void QLDataManager::Awake() {
  if (QLManager* root = QLManager::instance) {
    root->dataManager = this;
    root->qlConfig.deviceKey = GetDeviceKey();
  }
  // Written only when absent, so later launches keep the first value and GetDiffTimestamp measures
  // from it.
  if (!HasKey(TIMESTAMP)) SetInt(TIMESTAMP, GetTimestamp());
}

int QLDataManager::GetPlayerLaunchCount() const { return GetInt(PLAYER_LAUNCH_COUNT, 0); }
void QLDataManager::SetPlayerLaunchCount(int count) { SetInt(PLAYER_LAUNCH_COUNT, count); }
void QLDataManager::IncrementPlayerLaunchCount() {
  SetPlayerLaunchCount(Mathf::AddSaturated(GetPlayerLaunchCount(), 1));
}
int QLDataManager::GetPlayerGameCount() const { return GetInt(PLAYER_GAME_COUNT, 0); }
void QLDataManager::SetPlayerGameCount(int count) { SetInt(PLAYER_GAME_COUNT, count); }
void QLDataManager::IncrementPlayerGameCount() { SetPlayerGameCount(Mathf::AddSaturated(GetPlayerGameCount(), 1)); }

std::string QLDataManager::GetAdvertisingId() const { return GetString(ADVERTISING_ID, ""); }
void QLDataManager::SetAdvertisingId(const std::string& id) { SetString(ADVERTISING_ID, id); }
bool QLDataManager::GetIosConsentFlowShown() const { return GetBool(IOS_CONSENT_SHOWN, false); }
void QLDataManager::SetIosConsentFlowShown() { SetBool(IOS_CONSENT_SHOWN, true); }
std::string QLDataManager::GetPlayerSample() const { return GetString(AB_PLAYER_SAMPLE, ""); }
void QLDataManager::SetPlayerSample(const std::string& sample) { SetString(AB_PLAYER_SAMPLE, sample); }
bool QLDataManager::HasPlayerSample() const { return HasKey(AB_PLAYER_SAMPLE); }
void QLDataManager::DeletePlayerSample() { DeleteKey(AB_PLAYER_SAMPLE); }
std::string QLDataManager::GetLanguage() const { return GetString(LANGUAGE, "EN"); }
void QLDataManager::SetLanguage(const std::string& language) { SetString(LANGUAGE, language); }
bool QLDataManager::HasLanguage() const { return HasKey(LANGUAGE); }
bool QLDataManager::GetGdprAds() const { return GetBool(GDPR_ADS, true); }
void QLDataManager::SetGdprAds(bool value) { SetBool(GDPR_ADS, value); }
bool QLDataManager::GetGdprAnalytics() const { return GetBool(GDPR_ANALYTICS, true); }
void QLDataManager::SetGdprAnalytics(bool value) { SetBool(GDPR_ANALYTICS, value); }

QLDataManager::RevenueMap QLDataManager::GetKestrumRevenue() const {
  // Until a revenue is stored, the "{}" default reads as an empty map.
  return GetObject<RevenueMap>(KESTRUM_REVENUE, "{}");
}
void QLDataManager::SetKestrumRevenue(const RevenueMap& revenues) { SetObject(KESTRUM_REVENUE, revenues); }

int QLDataManager::GetInterstitialsNb() const { return GetInt(INTERSTITIALS_NB, 0); }
void QLDataManager::IncrementInterstitialsNb() {
  const int n = Mathf::AddSaturated(GetInterstitialsNb(), 1);
  SetInt(INTERSTITIALS_NB, n);
  CheckMmpEvent(n, _interstitialsWatchedMilestones, "_interstitials_watched");
}

int QLDataManager::GetRewardedsNb() const { return GetInt(REWARDEDS_NB, 0); }
void QLDataManager::IncrementRewardedsNb() {
  const int n = Mathf::AddSaturated(GetRewardedsNb(), 1);
  SetInt(REWARDEDS_NB, n);
  CheckMmpEvent(n, _rewardedsWatchedMilestones, "_rewardeds_watched");
}

int QLDataManager::GetLevelPlayed() const { return GetInt(LEVEL_PLAYED, 0); }
int QLDataManager::GetLevelWon() const { return GetInt(LEVEL_WON, 0); }

// A win moves both counters, a loss only the first. On a new install, winning the first level
// sends "1_level_played" but no reached event, because that list starts at 3.
void QLDataManager::IncrementLevelPlayed(bool win) {
  const int played = Mathf::AddSaturated(GetLevelPlayed(), 1);
  SetInt(LEVEL_PLAYED, played);
  CheckMmpEvent(played, _levelPlayedMilestones, "_level_played");
  if (win) {
    const int won = Mathf::AddSaturated(GetLevelWon(), 1);
    SetInt(LEVEL_WON, won);
    CheckMmpEvent(won, _levelsReachedMilestones, "_level_reached");
  }
  if (QLManager* root = QLManager::instance) root->GetAnalyticsSdk().LogEvent("ql_level_finished");
}

int QLDataManager::GetTimestamp() {
  using namespace std::chrono;
  const long long ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  return static_cast<int>(ms / 1000);
}

// Both ends come from the wall clock, so the result can be negative if the clock was set back.
// With no stamp stored it is the whole time since 1970.
int QLDataManager::GetDiffTimestamp() const { return GetTimestamp() - GetInt(TIMESTAMP, 0); }

bool QLDataManager::IsMmpEventSent(const std::string& eventName) const {
  return GetBool(std::string(MMP_EVENT) + eventName, false);
}

void QLDataManager::SetMmpEventSent(const std::string& eventName, bool sent) {
  SetBool(std::string(MMP_EVENT) + eventName, sent);
}

// Compares for equality, so a total that jumped over a milestone would not report it; the callers
// here move by one. The tenth interstitial gives "10_interstitials_watched", stored as sent under
// "MMP_EVENT_10_interstitials_watched" and logged to analytics as "ql_10_interstitials_watched".
void QLDataManager::CheckMmpEvent(int value, const std::vector<int>& milestones, const std::string& endString) {
  const std::string name = std::to_string(value) + endString;
  for (int milestone : milestones) {
    if (milestone != value || IsMmpEventSent(name)) continue;
    QLManager* root = QLManager::instance;
    if (root && root->attributionManager) root->attributionManager->SendEvent(name);
    SetMmpEventSent(name, true);
    if (root) root->GetAnalyticsSdk().LogEvent("ql_" + name);
    return;
  }
}

std::string QLDataManager::GetDeviceKey() {
  std::string key = GetString(DEVICE_KEY, "");
  // The empty default fails this test as well, so a missing key and a damaged one are both
  // replaced. The new key is stored before it is returned, which makes the next call find it.
  if (IsCanonicalUuid(key)) return key;
  key = NewUuid();
  SetString(DEVICE_KEY, key);
  return key;
}

}  // namespace straddle
