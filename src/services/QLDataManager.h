#pragma once
// QLDataManager: the publisher layer's own persistent counters and flags,
// and the attribution milestones they cross (each reported once per install).
//
// A component of the publisher root; it registers as the root's dataManager
// at creation, stamps the first-launch time once, and gives the install its
// device key (kept for good once made).
//
//   counters    launch, game, interstitial, rewarded, levels played and won
//   consent     GDPR_ADS, GDPR_ANALYTICS (true until answered), IOS_CONSENT_SHOWN
//   identity    advertising id, A/B sample, language ("EN"), device key
//   revenue     the ad revenue held back per format, network and country
//   milestones  CheckMmpEvent: "<n>_interstitials_watched" and the others
//   outbox      the session reports not yet delivered, one row each (SessionReportStore)

#include <map>
#include <string>
#include <vector>

#include "services/ADataManager.h"

namespace straddle {

class QLDataManager : public ADataManager {
public:
  static constexpr const char* PLAYER_LAUNCH_COUNT = "QL_PLAYER_LAUNCH_COUNT";
  static constexpr const char* PLAYER_GAME_COUNT = "QL_PLAYER_GAME_COUNT";
  static constexpr const char* ADVERTISING_ID = "ADVERTISING_ID";
  static constexpr const char* IOS_CONSENT_SHOWN = "IOS_CONSENT_SHOWN";
  static constexpr const char* AB_PLAYER_SAMPLE = "QL_PLAYER_SAMPLE";
  static constexpr const char* KESTRUM_REVENUE = "KESTRUM_REVENUE";
  static constexpr const char* LANGUAGE = "LANGUAGE";
  static constexpr const char* GDPR_ADS = "GDPR_ADS";
  static constexpr const char* GDPR_ANALYTICS = "GDPR_ANALYTICS";
  static constexpr const char* INTERSTITIALS_NB = "INTERSTITIALS_NB";
  static constexpr const char* REWARDEDS_NB = "REWARDEDS_NB";
  static constexpr const char* TIMESTAMP = "TIMESTAMP";
  static constexpr const char* LEVEL_PLAYED = "LEVEL_PLAYED";
  static constexpr const char* LEVEL_WON = "LEVEL_WON";
  static constexpr const char* MMP_EVENT = "MMP_EVENT_";
  static constexpr const char* DEVICE_KEY = "QL_DEVICE_KEY";
  static constexpr const char* PENDING_REPORTS = "QL_PENDING_REPORTS";  // earlier versions' single list
  static constexpr const char* REPORTS_FIRST = "QL_REPORTS_FIRST";
  static constexpr const char* REPORTS_NEXT = "QL_REPORTS_NEXT";
  static constexpr const char* REPORT_ROW = "QL_REPORT_";

  using RevenueMap = std::map<std::string, double>;

  QLDataManager();
  void Awake() override;

  int GetPlayerLaunchCount() const;
  void SetPlayerLaunchCount(int count);
  void IncrementPlayerLaunchCount();
  int GetPlayerGameCount() const;
  void SetPlayerGameCount(int count);
  void IncrementPlayerGameCount();

  std::string GetAdvertisingId() const;
  void SetAdvertisingId(const std::string& id);
  bool GetIosConsentFlowShown() const;
  void SetIosConsentFlowShown();
  std::string GetPlayerSample() const;
  void SetPlayerSample(const std::string& sample);
  bool HasPlayerSample() const;
  void DeletePlayerSample();
  std::string GetLanguage() const;
  void SetLanguage(const std::string& language);
  bool HasLanguage() const;
  bool GetGdprAds() const;
  void SetGdprAds(bool value);
  bool GetGdprAnalytics() const;
  void SetGdprAnalytics(bool value);

  RevenueMap GetKestrumRevenue() const;
  void SetKestrumRevenue(const RevenueMap& revenues);

  int GetInterstitialsNb() const;
  void IncrementInterstitialsNb();
  int GetRewardedsNb() const;
  void IncrementRewardedsNb();
  int GetLevelPlayed() const;
  int GetLevelWon() const;
  void IncrementLevelPlayed(bool win);

  // Seconds since 1970-01-01 UTC, now.
  static int GetTimestamp();
  int GetDiffTimestamp() const;

  bool IsMmpEventSent(const std::string& eventName) const;
  void SetMmpEventSent(const std::string& eventName, bool sent);
  void CheckMmpEvent(int value, const std::vector<int>& milestones, const std::string& endString);

  // Made on the first call of an install, then always the same.
  std::string GetDeviceKey();

private:
  const std::vector<int> _interstitialsWatchedMilestones{10, 15, 20};
  const std::vector<int> _rewardedsWatchedMilestones{2, 5, 7};
  const std::vector<int> _levelPlayedMilestones{1, 5, 10, 20, 50};
  const std::vector<int> _levelsReachedMilestones{3,  5,   7,   10,  15,  20,  25,  30, 40,
                                                  50, 100, 150, 200, 250, 300, 400, 500};
};

}  // namespace straddle
