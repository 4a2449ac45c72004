/*
 * Drives three kinds of ad unit through one mediation SDK object. Awake builds and configures it,
 * its initialised callback sets up each unit that has a key, and from then on the SDK's events
 * drive the work: a failed load is retried, and a closed ad restores game time, loads the next one
 * and runs the caller's completion. At most one completion is held per full-screen kind, from the
 * request until the ad closes. Paid impressions from all three kinds meet in RecordImpression,
 * which feeds both the session report and the revenue event.
 */
#include "services/AdsManager.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "services/AnalyticsManager.h"
#include "services/AttributionManager.h"
#include "services/QLDataManager.h"
#include "services/QLManager.h"
#include "services/SystemBrowser.h"

namespace straddle {

STRADDLE_COMPONENT(AdsManager);

namespace {

AnalyticsManager* Analytics() { return QLManager::instance ? QLManager::instance->analyticsManager : nullptr; }
QLDataManager* Data() { return QLManager::instance ? QLManager::instance->dataManager : nullptr; }

// The three images are optional fields in Describe, so a null one is accepted here.
void SetActive(Image* image, bool active) {
  if (image) image->GetGameObject().SetActive(active);
}

// The key getters return references, so their fallback has to outlive the call.
const std::string& Empty() {
  static const std::string s_Empty;
  return s_Empty;
}

}  // namespace

void AdsManager::Describe(Fields& fields) {
  fields.Field("iInterstitial", iInterstitial);
  fields.Field("iLoader", iLoader);
  fields.Field("iBanner", iBanner);
}

const std::string& AdsManager::InterstitialKey() const {
  return QLManager::instance ? QLManager::instance->qlConfig.AndroidInterstitial : Empty();
}
const std::string& AdsManager::RewardedKey() const {
  return QLManager::instance ? QLManager::instance->qlConfig.AndroidRewarded : Empty();
}
const std::string& AdsManager::BannerKey() const {
  return QLManager::instance ? QLManager::instance->qlConfig.AndroidBanner : Empty();
}

// --- Initialisation -----------------------------------------------------------

void AdsManager::Awake() {
  QLManager* root = QLManager::instance;
  if (root) root->adsManager = this;
  SetActive(iBanner, false);
  SetActive(iInterstitial, false);
  // One configured key is enough to go on. Otherwise m_Sdk stays null and the enable flags stay
  // false, which is what the request methods test before they touch the SDK.
  if (!root || (InterstitialKey().empty() && RewardedKey().empty() && BannerKey().empty())) {
    Log::Warning(c_NotInit);
    return;
  }
  SDK_KEY = root->Settings().sdkKey;
  DATA_PRIVACY_URL = root->Settings().dataPrivacyUrl;

  MediationSettings settings = root->qlConfig.testAds;
  settings.Override(root->Settings().testAds);
  m_Sdk = std::make_unique<MediationSdk>(settings, &GetTransform());
  // Callback, key, user id and logging are set before InitializeSdk, so they are in place even if
  // initialisation completes within that call.
  m_Sdk->SetSdkInitializedCallback([this](const SdkConfiguration& configuration) { OnSdkInitialized(configuration); });
  m_Sdk->SetSdkKey(SDK_KEY);
  m_Sdk->SetUserId(root->qlConfig.deviceKey);
  m_Sdk->SetVerboseLogging(root->qlConfig.IsLogActive(QLConfig::c_LogSdkVerbose));
  m_Sdk->InitializeSdk();
}

void AdsManager::OnDestroy() {
  // If another AdsManager has registered itself in the meantime, its pointer is left alone.
  if (QLManager::instance && QLManager::instance->adsManager == this) QLManager::instance->adsManager = nullptr;
}

void AdsManager::OnSdkInitialized(const SdkConfiguration& configuration) {
  _sdkConfiguration = configuration;
  if (QLManager::instance && QLManager::instance->attributionManager) QLManager::instance->attributionManager->Init();
  m_Sdk->SetIsAgeRestrictedUser(false);
  // Must come before the units are initialised: the first paid impression writes the whole map
  // back, and starting from an empty one would lose the amounts held over from earlier runs.
  if (QLDataManager* data = Data()) _tooSmallRevenues = data->GetKestrumRevenue();
  if (QLManager::instance && QLManager::instance->qlConfig.UseBanners) InitializeBanner();
  InitializeInterstitial();
  InitializeRewarded();
}

void AdsManager::InitializeInterstitial() {
  if (InterstitialKey().empty()) return;
  _isEnableInterstitial = true;
  // The countdown starts full, so an unforced interstitial has to wait one whole interval after
  // initialisation.
  _delayInterstitial = GetInterstitialDelay();
  m_Sdk->SetInterstitialEvents(InterstitialEvents());
  LoadInterstitial();
}

void AdsManager::InitializeRewarded() {
  if (RewardedKey().empty()) return;
  _isEnableRewarded = true;
  m_Sdk->SetRewardedEvents(RewardedEvents());
  LoadRewarded();
}

void AdsManager::LoadInterstitial() { m_Sdk->LoadInterstitial(InterstitialKey()); }
void AdsManager::LoadRewarded() { m_Sdk->LoadRewarded(RewardedKey()); }

// --- Frame --------------------------------------------------------------------

void AdsManager::Update() {
  if (iLoader) iLoader->GetTransform().Rotate({0.0f, 0.0f, c_LoaderDegreesPerSecond * Time::DeltaTime()});
  // Unscaled time keeps the countdown running while the time scale is 0. It may end slightly below
  // zero, 0.01 less 0.016 giving -0.006, which is why readiness is tested with <= 0.
  if (_delayInterstitial > 0.0f) _delayInterstitial -= Time::UnscaledDeltaTime();
  if (m_Sdk) m_Sdk->Update(Time::UnscaledDeltaTime());
}

// --- Rewarded -----------------------------------------------------------------

bool AdsManager::IsRewardBasedVideo() const {
  return _isEnableRewarded && m_Sdk && m_Sdk->IsRewardedReady(RewardedKey());
}

// A request that cannot be served is answered at once and leaves the pending
// completion of an ad already on screen in place: replacing it would call the
// new caller twice and the first one never.
bool AdsManager::ShowRewarded(std::function<void(bool)> action) {
  if (!IsRewardBasedVideo()) {
    if (action) action(false);
    return false;
  }
  aRewarded = std::move(action);
  // Cleared for each ad, so a reward earned in an earlier one cannot count for this one.
  _finishRewarded = false;
  m_Sdk->ShowRewarded(RewardedKey());
  return true;
}

// With the reset configured, only an override of False stops it; without it, only True turns it
// on. NoOverride follows the configuration.
bool AdsManager::ShouldResetDelayAfterRewarded() const {
  const bool configured = QLManager::instance && QLManager::instance->qlConfig.rewardedResetDelay;
  if (configured) return rewardedResetDelayOverride != BooleanOverride::False;
  return rewardedResetDelayOverride == BooleanOverride::True;
}

AdUnitEvents AdsManager::RewardedEvents() {
  AdUnitEvents e;
  e.onLoadFailed = [this](const std::string&, const AdError&) {
    Invoke([this] { LoadRewarded(); }, c_RetryLoadSeconds);
  };
  e.onDisplayFailed = [this](const std::string&, const AdError&, const AdInfo&) { LoadRewarded(); };
  e.onDisplayed = [this](const std::string&, const AdInfo&) {
    m_RewardedVisible = true;
    TimeScaleOff();
    if (AnalyticsManager* a = Analytics()) a->RewardedShow();
    if (QLDataManager* d = Data()) d->IncrementRewardedsNb();
  };
  e.onClicked = [](const std::string&, const AdInfo&) {
    if (AnalyticsManager* a = Analytics()) a->RewardedClick();
  };
  // Only notes the reward; the caller hears of it in onHidden, once the ad has closed.
  e.onRewardReceived = [this](const std::string&, const AdReward&, const AdInfo&) { _finishRewarded = true; };
  e.onRevenuePaid = [this](const std::string& id, const AdInfo& info) {
    RecordImpression(&SessionData::ads_rewarded, id, info);
  };
  e.onHidden = [this](const std::string&, const AdInfo&) {
    m_RewardedVisible = false;
    TimeScaleOn();
    LoadRewarded();
    // Moved out and cleared before the call, so the completion may itself request another ad and
    // store a new completion without this one wiping it.
    auto action = std::move(aRewarded);
    aRewarded = nullptr;
    if (action) action(_finishRewarded);
    if (ShouldResetDelayAfterRewarded()) _delayInterstitial = GetInterstitialDelay();
  };
  return e;
}

// --- Interstitial -------------------------------------------------------------

float AdsManager::GetInterstitialDelay() const {
  // Any negative override means none is set. With an interval of 30 configured, -1 gives 30, 0
  // gives no wait and 20 gives 20.
  if (delayInterstitialOverride >= 0.0f) return delayInterstitialOverride;
  return QLManager::instance ? QLManager::instance->qlConfig.InterstitialInterval : 0.0f;
}

// force skips the countdown only; arming, an enabled unit and a loaded ad are still required.
bool AdsManager::IsInterstitial(bool force) const {
  return _canDisplayInterstitial && _isEnableInterstitial && (_delayInterstitial <= 0.0f || force) && m_Sdk &&
         m_Sdk->IsInterstitialReady(InterstitialKey());
}

bool AdsManager::ShowInterstitial(std::function<void()> action, float delai, bool force) {
  if (!IsInterstitial(force)) {
    // Any refused request arms the service, so the first call returns false even with force. The
    // completion runs at once, letting the caller carry on.
    _canDisplayInterstitial = true;
    if (action) action();
    return false;
  }
  // The default of -1 shows the ad at once without the overlay, 0 shows both at once, and 2 puts
  // the overlay up two seconds before the ad.
  SetActive(iInterstitial, delai >= 0.0f);
  aInterstitial = std::move(action);
  if (delai <= 0.0f)
    ShowInterstitialNow();
  else
    Invoke([this] { ShowInterstitialNow(); }, delai);
  return true;
}

void AdsManager::ShowInterstitialNow() { m_Sdk->ShowInterstitial(InterstitialKey()); }

AdUnitEvents AdsManager::InterstitialEvents() {
  AdUnitEvents e;
  e.onLoadFailed = [this](const std::string&, const AdError&) {
    Invoke([this] { LoadInterstitial(); }, c_RetryLoadSeconds);
  };
  // The overlay of a delayed interstitial goes with it: no close would ever take it away.
  e.onDisplayFailed = [this](const std::string&, const AdError&, const AdInfo&) {
    SetActive(iInterstitial, false);
    LoadInterstitial();
  };
  e.onDisplayed = [this](const std::string&, const AdInfo&) {
    m_InterstitialVisible = true;
    TimeScaleOff();
    if (AnalyticsManager* a = Analytics()) a->InterstitialShow();
    if (QLDataManager* d = Data()) d->IncrementInterstitialsNb();
  };
  e.onClicked = [](const std::string&, const AdInfo&) {
    if (AnalyticsManager* a = Analytics()) a->InterstitialClick();
  };
  e.onRevenuePaid = [this](const std::string& id, const AdInfo& info) {
    RecordImpression(&SessionData::ads_interstitial, id, info);
  };
  e.onHidden = [this](const std::string&, const AdInfo&) {
    m_InterstitialVisible = false;
    TimeScaleOn();
    LoadInterstitial();
    SetActive(iInterstitial, false);
    auto action = std::move(aInterstitial);
    aInterstitial = nullptr;
    if (action) action();
    // Restarted after the completion has run, so the wait counts from the close of the ad and not
    // from its display.
    _delayInterstitial = GetInterstitialDelay();
  };
  return e;
}

// --- Banner -------------------------------------------------------------------

void AdsManager::InitializeBanner() {
  ApplyBannerBackground();
  if (BannerKey().empty()) return;
  // Set before the HideBanner call below, which refuses to act while the banner is not enabled.
  _isEnableBanner = true;
  m_Sdk->CreateBanner(BannerKey(), BannerPosition::BOTTOM_CENTER);
  m_Sdk->SetBannerPlacement(BannerKey(), c_BannerPlacement);
  m_Sdk->SetBannerEvents(BannerEvents());
  HideBanner(false);
}

AdUnitEvents AdsManager::BannerEvents() {
  AdUnitEvents e;
  e.onClicked = [](const std::string&, const AdInfo&) {
    if (AnalyticsManager* a = Analytics()) a->BannerClick();
  };
  // Each successful load is counted as a show.
  e.onLoaded = [](const std::string&, const AdInfo&) {
    if (AnalyticsManager* a = Analytics()) a->BannerShow();
  };
  e.onRevenuePaid = [this](const std::string& id, const AdInfo& info) {
    RecordImpression(&SessionData::ads_banner, id, info);
  };
  return e;
}

void AdsManager::HideBanner(bool hide) {
  if (!_isEnableBanner) {
    Log::Warning(c_NotInit);
    return;
  }
  _bannerHide = hide;
  if (hide)
    m_Sdk->HideBanner(BannerKey());
  else
    m_Sdk->ShowBanner(BannerKey());
  SetActive(iBanner, !hide);
}

void AdsManager::SetBannerTransparencyOverride(BooleanOverride overrideValue) {
  _bannerTransparencyOverride = overrideValue;
  ApplyBannerBackground();
}

void AdsManager::ApplyBannerBackground() {
  if (!iBanner) return;
  bool clear = QLManager::instance && QLManager::instance->qlConfig.TransparentBannerBackground;
  // An override replaces the configured choice in both directions. Only alpha differs: the
  // backdrop stays active when clear.
  if (_bannerTransparencyOverride != BooleanOverride::NoOverride)
    clear = _bannerTransparencyOverride == BooleanOverride::True;
  iBanner->SetColor(clear ? Color(1.0f, 1.0f, 1.0f, 0.0f) : Color(1.0f, 1.0f, 1.0f, 1.0f));
}

// --- Time ---------------------------------------------------------------------

void AdsManager::TimeScaleOff() {
  // Calls must be paired with TimeScaleOn: a second one in between would store 0 as the scale to
  // return to.
  _onDisplayTimeScale = Time::TimeScale();
  Time::SetTimeScale(0.0f);
}

void AdsManager::TimeScaleOn() { Time::SetTimeScale(_onDisplayTimeScale); }

// --- Revenue ------------------------------------------------------------------

AdData AdsManager::OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info) const {
  AdData data;
  data.revenue = static_cast<float>(info.revenue);
  data.country_code = _sdkConfiguration.countryCode;
  data.network_name = info.networkName;
  data.ad_unit_id = adUnitId;
  data.network_placement = info.networkPlacement;
  data.placement = info.placement;
  data.creative_id = info.creativeIdentifier;
  return data;
}

void AdsManager::RecordImpression(std::vector<AdData> SessionData::*list, const std::string& adUnitId,
                                  const AdInfo& info) {
  // list selects which of the session's vectors gets the record. Without an AnalyticsManager the
  // record is skipped, but the revenue is still reported.
  if (AnalyticsManager* a = Analytics()) (a->GetSession().*list).push_back(OnAdRevenuePaidEvent(adUnitId, info));
  ReportRevenue(info);
}

void AdsManager::ReportRevenue(const AdInfo& info) {
  // Small amounts add up separately for each format, network and country.
  const std::string key = info.format + info.networkName + _sdkConfiguration.countryCode;
  double value = info.revenue;
  if (auto it = _tooSmallRevenues.find(key); it != _tooSmallRevenues.end()) value += it->second;
  // A first 0.00004 is below 0.0001 and is held. A following 0.00007 under the same key makes
  // 0.00011, which goes out as one event, and the entry is erased.
  if (value >= c_MinReportedRevenue) {
    _tooSmallRevenues.erase(key);
    if (QLManager::instance)
      QLManager::instance->GetAnalyticsSdk().LogEvent("ad_impression",
                                                      {{"ad_platform", std::string(MediationSdk::c_PlatformName)},
                                                       {"ad_source", info.networkName},
                                                       {"ad_unit_name", info.adUnitIdentifier},
                                                       {"ad_format", info.format},
                                                       {"value", value},
                                                       {"currency", std::string("USD")}});
  } else {
    _tooSmallRevenues[key] = value;
  }
  // Saved after every impression, so an erased entry does not come back on the next run.
  if (QLDataManager* data = Data()) data->SetKestrumRevenue(_tooSmallRevenues);
}

// --- Privacy ------------------------------------------------------------------

void AdsManager::DisplayGDPR() {
  // Under GDPR the SDK's own consent dialog is used; elsewhere the privacy page opens in the
  // system browser.
  if (m_Sdk && m_Sdk->Configuration().consentGeography == ConsentGeography::GDPR) {
    m_Sdk->ShowConsentDialog(nullptr);
    return;
  }
  SystemBrowser::Open(DATA_PRIVACY_URL);
}

}  // namespace straddle
