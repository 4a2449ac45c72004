#pragma once
// MediationSdk: the ad-mediation SDK as this build has it: a test network
// with interstitial, rewarded and banner units.
//
//   a load succeeds after loadLatency seconds with probability fillRate,
//   else fails with "No fill"; a loaded ad expires after adExpiry seconds
//   and the unit quietly loads another
//   a shown interstitial or rewarded ad is a full-screen TestAdScreen with a
//   countdown of adDuration seconds and a close button; a rewarded ad pays
//   only once its countdown has run out; in runs without a finger the screen
//   closes itself at once (closeEarly) or when the countdown ends (watchToEnd)
//   every impression pays `revenue` from `networkName` in `countryCode`
//
// Every callback is delivered from Update(), on the frame loop's thread, the
// frame after what caused it; all times are real seconds, since the game's
// time stands still while an ad is up.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Object.h"

namespace engine {
class Fields;
class Transform;
}  // namespace engine

namespace straddle {

class TestAdScreen;

enum class ConsentGeography { UNKNOWN = 0, GDPR = 1, OTHER = 2 };
enum class AdFormat { INTERSTITIAL, REWARDED, BANNER };
enum class BannerPosition { BOTTOM_CENTER };

struct SdkConfiguration {
  ConsentGeography consentGeography = ConsentGeography::UNKNOWN;
  std::string countryCode;
};

// What one impression was: filled in by the network.
struct AdInfo {
  std::string adUnitIdentifier;
  std::string format;  // "INTER", "REWARDED", "BANNER"
  std::string networkName;
  std::string networkPlacement;
  std::string placement;
  std::string creativeIdentifier;
  double revenue = 0.0;  // USD
};

struct AdError {
  int code = 0;
  std::string message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

// The callbacks of one ad format; any may be left empty.
struct AdUnitEvents {
  std::function<void(const std::string&, const AdInfo&)> onLoaded;
  std::function<void(const std::string&, const AdError&)> onLoadFailed;
  std::function<void(const std::string&, const AdInfo&)> onDisplayed;
  std::function<void(const std::string&, const AdError&, const AdInfo&)> onDisplayFailed;
  std::function<void(const std::string&, const AdInfo&)> onClicked;
  std::function<void(const std::string&, const AdInfo&)> onHidden;
  std::function<void(const std::string&, const AdInfo&)> onRevenuePaid;
  std::function<void(const std::string&, const AdReward&, const AdInfo&)> onRewardReceived;
};

struct MediationSettings {
  static constexpr double c_MaxSeconds = 600.0;  // latencies, ad length, banner refresh
  static constexpr double c_MaxRevenue = 100.0;  // USD per impression

  float fillRate = 1.0f;        // 0..1
  float loadLatency = 0.5f;     // seconds
  float adExpiry = 3600.0f;     // seconds a loaded ad stays showable
  float adDuration = 5.0f;      // seconds of countdown on the ad screen
  float initLatency = 0.1f;     // seconds until the SDK reports it is ready
  float bannerRefresh = 30.0f;  // seconds between banner impressions
  bool closeEarly = false;
  bool watchToEnd = true;
  double revenue = 0.0005;  // USD per impression
  std::string networkName = "TestNetwork";
  std::string countryCode = "US";
  int consentGeography = static_cast<int>(ConsentGeography::OTHER);
  int seed = 1;  // the fill draws repeat for the same seed

  void Describe(engine::Fields& fields);
  // Applies the keys of a settings object over these values; a key of the
  // wrong type is logged and the rest still applies.
  void Override(const nlohmann::json& values);
};

class MediationSdk {
public:
  static constexpr const char* c_PlatformName = "TestMediation";
  static constexpr const char* c_LogTag = "[Gearloft - Test Mediation] ";
  static constexpr int c_ErrorNoFill = 204;
  static constexpr int c_ErrorNotReady = -23;
  static constexpr int c_ErrorNotInitialized = -5;

  using InitCallback = std::function<void(const SdkConfiguration&)>;

  // The ad screens are created under screenParent (the publisher root).
  MediationSdk(MediationSettings settings, engine::Transform* screenParent);
  ~MediationSdk();
  MediationSdk(const MediationSdk&) = delete;
  MediationSdk& operator=(const MediationSdk&) = delete;

  // --- Set-up ---
  void SetSdkInitializedCallback(InitCallback callback) { m_OnInitialized = std::move(callback); }
  void SetSdkKey(const std::string& key) { m_SdkKey = key; }
  void SetUserId(const std::string& userId) { m_UserId = userId; }
  void SetVerboseLogging(bool verbose) { m_Verbose = verbose; }
  void SetIsAgeRestrictedUser(bool restricted) { m_AgeRestricted = restricted; }
  // Refused (and logged) without a well-formed account key.
  void InitializeSdk();
  bool IsInitialized() const { return m_Initialized; }
  const SdkConfiguration& Configuration() const { return m_Configuration; }
  const std::string& UserId() const { return m_UserId; }
  bool IsAgeRestrictedUser() const { return m_AgeRestricted; }

  // --- Interstitial and rewarded ---
  void SetInterstitialEvents(AdUnitEvents events) { m_Events[AdFormat::INTERSTITIAL] = std::move(events); }
  void SetRewardedEvents(AdUnitEvents events) { m_Events[AdFormat::REWARDED] = std::move(events); }
  void LoadInterstitial(const std::string& adUnitId) { Load(adUnitId, AdFormat::INTERSTITIAL); }
  void LoadRewarded(const std::string& adUnitId) { Load(adUnitId, AdFormat::REWARDED); }
  bool IsInterstitialReady(const std::string& adUnitId) const { return IsReady(adUnitId); }
  bool IsRewardedReady(const std::string& adUnitId) const { return IsReady(adUnitId); }
  void ShowInterstitial(const std::string& adUnitId) { Show(adUnitId); }
  void ShowRewarded(const std::string& adUnitId) { Show(adUnitId); }

  // --- Banner ---
  void SetBannerEvents(AdUnitEvents events) { m_Events[AdFormat::BANNER] = std::move(events); }
  void CreateBanner(const std::string& adUnitId, BannerPosition position);
  void SetBannerPlacement(const std::string& adUnitId, const std::string& placement);
  void ShowBanner(const std::string& adUnitId);
  void HideBanner(const std::string& adUnitId);
  bool IsBannerShown(const std::string& adUnitId) const;

  // --- Consent ---
  void ShowConsentDialog(std::function<void()> done);
  int ConsentDialogsShown() const { return m_ConsentDialogs; }

  // --- Frame ---
  void Update(float realDeltaTime);

  // --- The ad screen's side ---
  TestAdScreen* Screen() const;
  void OnScreenClicked();
  void OnScreenRewarded();
  void OnScreenClosed();

  MediationSettings& Settings() { return m_Settings; }

private:
  enum class UnitState { EMPTY, LOADING, READY, SHOWING };
  struct Unit {
    std::string id;
    AdFormat format = AdFormat::INTERSTITIAL;
    UnitState state = UnitState::EMPTY;
    float timer = 0.0f;  // until the load ends, or until the loaded ad expires
    std::string placement;
    bool shown = false;  // banners: on screen
    bool paid = false;   // banners: the current creative's impression was paid
    AdInfo info;
  };

  void Load(const std::string& adUnitId, AdFormat format);
  bool IsReady(const std::string& adUnitId) const;
  void Show(const std::string& adUnitId);
  Unit& UnitFor(const std::string& adUnitId, AdFormat format);
  void Advance(Unit& unit, float dt);
  void EndLoad(Unit& unit);
  void PayBanner(Unit& unit);
  AdInfo NewImpression(const Unit& unit);
  const AdUnitEvents& EventsOf(AdFormat format) { return m_Events[format]; }
  void Post(std::function<void()> callback) { m_Pending.push_back(std::move(callback)); }
  void Verbose(const std::string& line) const;

  MediationSettings m_Settings;
  engine::Transform* m_ScreenParent;
  std::mt19937 m_Random;
  std::string m_SdkKey;
  std::string m_UserId;
  bool m_Verbose = false;
  bool m_AgeRestricted = true;
  bool m_Initializing = false;
  bool m_Initialized = false;
  float m_InitTimer = 0.0f;
  InitCallback m_OnInitialized;
  SdkConfiguration m_Configuration;
  std::map<AdFormat, AdUnitEvents> m_Events;
  std::map<std::string, Unit> m_Units;
  std::deque<std::function<void()>> m_Pending;
  std::deque<std::function<void()>> m_Delivering;  // Update's pass over m_Pending
  std::string m_ShowingUnit;
  engine::Ref<TestAdScreen> m_Screen;
  int m_Creatives = 0;
  int m_ConsentDialogs = 0;
};

}  // namespace straddle
