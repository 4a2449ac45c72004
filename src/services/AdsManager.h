#pragma once
// AdsManager: the game's one gateway to the ad-mediation SDK. A component of
// the publisher root; game code reaches it as QLManager::instance->adsManager.
//
//   ShowRewarded(done)            done(true) once the ad was watched to its
//                                 reward, done(false) at once when none is ready
//   ShowInterstitial(done, delai, force)   shows one when it is due; the first
//                                 request of an app run only arms the service
//   HideBanner, DisplayGDPR, IsRewardBasedVideo, IsInterstitial ...
//
// Pacing: an interstitial is due once _delayInterstitial, counted down in real
// time from GetInterstitialDelay() after initialisation and after every
// interstitial (and, under the reset rule, every rewarded ad), reaches 0.
// Game time stands still while a full-screen ad is up. Every paid impression
// becomes an "ad_impression" event, amounts under c_MinReportedRevenue being
// held back (persisted) until they add up. Callers must never wait for a
// completion to carry on: a failed display drops it.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "framework/Straddle.h"
#include "services/AppData.h"
#include "services/MediationSdk.h"

namespace engine {
class Image;
}

namespace straddle {

enum class BooleanOverride { NoOverride = 0, True = 1, False = 2 };

class AdsManager : public Component {
public:
  static constexpr const char* c_NotInit = "[Ads] not init";
  static constexpr const char* c_BannerPlacement = "MY_BANNER_PLACEMENT";
  static constexpr float c_RetryLoadSeconds = 2.0f;
  static constexpr float c_LoaderDegreesPerSecond = -270.0f;
  static constexpr double c_MinReportedRevenue = 0.0001;

  // From ServiceSettings when the service is created, never from the program.
  static inline std::string SDK_KEY;
  static inline std::string DATA_PRIVACY_URL;

  void Describe(Fields& fields) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // --- Offered to the game ---
  bool ShowRewarded(std::function<void(bool)> action);
  bool ShowInterstitial(std::function<void()> action, float delai = -1.0f, bool force = false);
  bool IsRewardBasedVideo() const;
  bool IsInterstitial(bool force) const;
  bool IsInterstitialOrRewardedVisible() const { return m_RewardedVisible || m_InterstitialVisible; }
  void HideBanner(bool hide);
  void DisplayGDPR();
  void TimeScaleOff();
  void TimeScaleOn();
  float GetInterstitialDelay() const;
  AdData OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info) const;
  std::string GetAppTrackingStatus() const { return ""; }

  // --- State ---
  bool rewardedVisible() const { return m_RewardedVisible; }
  bool interstitialVisible() const { return m_InterstitialVisible; }
  float delayInterstitial() const { return _delayInterstitial; }
  BooleanOverride bannerTransparencyOverride() const { return _bannerTransparencyOverride; }
  void SetBannerTransparencyOverride(BooleanOverride overrideValue);
  bool IsBannerHidden() const { return _bannerHide; }
  const std::map<std::string, double>& TooSmallRevenues() const { return _tooSmallRevenues; }
  // The SDK, or nullptr when no ad unit is configured.
  MediationSdk* Sdk() const { return m_Sdk.get(); }

  // --- Authored ---
  Image* iInterstitial = nullptr;  // overlay while a delayed interstitial is pending
  Image* iLoader = nullptr;        // its spinner
  Image* iBanner = nullptr;        // backdrop under the banner

  float delayInterstitialOverride = -1.0f;
  BooleanOverride rewardedResetDelayOverride = BooleanOverride::NoOverride;
  // Nothing in this game sets these; the session report sends them.
  bool isConsentFlowShown = false;
  int consentFlowStatus = 0;

private:
  void OnSdkInitialized(const SdkConfiguration& configuration);
  void InitializeInterstitial();
  void InitializeRewarded();
  void InitializeBanner();
  void ApplyBannerBackground();
  void ShowInterstitialNow();
  void LoadInterstitial();
  void LoadRewarded();
  bool ShouldResetDelayAfterRewarded() const;
  void ReportRevenue(const AdInfo& info);
  void RecordImpression(std::vector<AdData> SessionData::*list, const std::string& adUnitId, const AdInfo& info);

  AdUnitEvents InterstitialEvents();
  AdUnitEvents RewardedEvents();
  AdUnitEvents BannerEvents();

  const std::string& InterstitialKey() const;
  const std::string& RewardedKey() const;
  const std::string& BannerKey() const;

  std::unique_ptr<MediationSdk> m_Sdk;
  bool m_RewardedVisible = false;
  bool m_InterstitialVisible = false;
  std::function<void(bool)> aRewarded;
  std::function<void()> aInterstitial;
  bool _finishRewarded = false;
  float _delayInterstitial = 0.0f;
  BooleanOverride _bannerTransparencyOverride = BooleanOverride::NoOverride;
  bool _isEnableRewarded = false;
  bool _isEnableInterstitial = false;
  bool _isEnableBanner = false;
  bool _bannerHide = true;
  bool _canDisplayInterstitial = false;
  SdkConfiguration _sdkConfiguration;
  float _onDisplayTimeScale = 1.0f;
  std::map<std::string, double> _tooSmallRevenues;
};

}  // namespace straddle
