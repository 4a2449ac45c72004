/*
 * Plays the part of an ad network with timers and random draws instead of real requests. Each ad
 * unit moves from EMPTY to LOADING to READY; a full-screen ad goes on to SHOWING and back to EMPTY
 * when its screen closes, while an expired ad or a refreshed banner goes back to LOADING. Update
 * drives all of it: it counts down the start-up and unit timers, then delivers the queued
 * callbacks. Results reach the app through Post, not from inside the call that caused them, so the
 * app may call back in from a handler. InitializeSdk has to succeed before a unit can exist.
 */
#include "services/MediationSdk.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "services/ServiceSettings.h"
#include "services/TestAdScreen.h"

namespace straddle {
namespace {

const char* FormatName(AdFormat _Format) {
  switch (_Format) {
    case AdFormat::INTERSTITIAL: return "INTER";
    case AdFormat::REWARDED: return "REWARDED";
    case AdFormat::BANNER: return "BANNER";
  }
  return "";
}

// Authored numbers arrive as floats; revenue is summed in doubles, so it
// takes the decimal the author wrote (0.00004), not the float's binary tail.
double AuthoredDouble(float _Value) {
  // One byte is held back from to_chars so that the terminator always fits.
  char text[32];
  auto [end, error] = std::to_chars(text, text + sizeof(text) - 1, _Value);
  if (error != std::errc()) return _Value;
  *end = '\0';
  return std::strtod(text, nullptr);
}

}  // namespace

// --- Settings -----------------------------------------------------------------

void MediationSettings::Describe(engine::Fields& _Fields) {
  _Fields.Field("fillRate", fillRate);
  _Fields.Field("loadLatency", loadLatency);
  _Fields.Field("adExpiry", adExpiry);
  _Fields.Field("adDuration", adDuration);
  _Fields.Field("initLatency", initLatency);
  _Fields.Field("bannerRefresh", bannerRefresh);
  _Fields.Field("closeEarly", closeEarly);
  _Fields.Field("watchToEnd", watchToEnd);
  float authoredRevenue = static_cast<float>(revenue);
  _Fields.Field("revenue", authoredRevenue);
  // Without this test a pass for another field would push revenue through a float: 0.123456789 set
  // by Override would come back as 0.12345679.
  if (_Fields.Has("revenue")) revenue = AuthoredDouble(authoredRevenue);
  _Fields.Field("networkName", networkName);
  _Fields.Field("countryCode", countryCode);
  _Fields.Field("consentGeography", consentGeography);
  _Fields.Field("seed", seed);
}

void MediationSettings::Override(const nlohmann::json& _Values) {
  if (!_Values.is_object()) return;
  for (auto it = _Values.begin(); it != _Values.end(); ++it) {
    // One key at a time, so a wrong one does not take the others with it.
    nlohmann::json single = nlohmann::json::object({{it.key(), *it}});
    // Fields are read into a copy, and *this takes it only when nothing threw, so a bad value
    // leaves the settings as they were.
    MediationSettings trial = *this;
    // A JSON number is already a double, so it skips the float that Describe goes through.
    if (it.key() == "revenue" && it->is_number()) {
      revenue = it->get<double>();
      continue;
    }
    try {
      engine::Fields fields(single, ServiceSettings::c_FileName, "test_ads");
      trial.Describe(fields);
      fields.CheckAllUsed();
      *this = trial;
    } catch (const engine::AssetError& e) {
      engine::Log::Warning(std::string(MediationSdk::c_LogTag) + e.what());
    }
  }
}

// --- Set-up -------------------------------------------------------------------

MediationSdk::MediationSdk(MediationSettings _Settings, engine::Transform* _ScreenParent)
    : m_Settings(std::move(_Settings)), m_ScreenParent(_ScreenParent), m_Random(static_cast<unsigned>(m_Settings.seed)) {}

// The world may be gone before the SDK at shutdown, hence the check. No onHidden is sent for a
// screen closed this way.
MediationSdk::~MediationSdk() {
  TestAdScreen* screen = m_Screen.Get();
  if (screen && engine::World::HasCurrent()) engine::World::Current().Destroy(&screen->GetGameObject());
}

void MediationSdk::InitializeSdk() {
  if (m_Initializing || m_Initialized) return;
  // Neither flag is set on this path, so a later call with a valid key can still start the SDK.
  if (!ServiceSettings::IsValidSdkKey(m_SdkKey)) {
    engine::Log::Warning(std::string(c_LogTag) + "the account key is " + ServiceSettings::DescribeSdkKey(m_SdkKey) +
                         "; the SDK stays uninitialised and serves no ads");
    return;
  }
  m_Initializing = true;
  m_InitTimer = m_Settings.initLatency;
  Verbose("initialising for user " + m_UserId);
}

// --- Units --------------------------------------------------------------------

MediationSdk::Unit& MediationSdk::UnitFor(const std::string& _AdUnitId, AdFormat _Format) {
  // The format is set only when the unit is first made; a later call with the same id and another
  // format keeps the first.
  auto [it, added] = m_Units.try_emplace(_AdUnitId);
  if (added) {
    it->second.id = _AdUnitId;
    it->second.format = _Format;
  }
  return it->second;
}

void MediationSdk::Load(const std::string& _AdUnitId, AdFormat _Format) {
  if (!m_Initialized) {
    // Update delivers this even while the SDK is uninitialised. The handler is looked up on
    // delivery, so one set after Load is still called.
    Post([this, _AdUnitId, _Format] {
      if (auto& cb = EventsOf(_Format).onLoadFailed) cb(_AdUnitId, {c_ErrorNotInitialized, "SDK not initialised"});
    });
    return;
  }
  Unit& unit = UnitFor(_AdUnitId, _Format);
  // A repeated Load while the unit is loading, ready or showing is dropped, with no callback of
  // its own.
  if (unit.state != UnitState::EMPTY) return;
  unit.state = UnitState::LOADING;
  unit.timer = m_Settings.loadLatency;
}

bool MediationSdk::IsReady(const std::string& _AdUnitId) const {
  auto it = m_Units.find(_AdUnitId);
  return it != m_Units.end() && it->second.state == UnitState::READY;
}

void MediationSdk::Show(const std::string& _AdUnitId) {
  auto it = m_Units.find(_AdUnitId);
  // One full-screen ad at a time: a ready unit is refused too while another screen is alive, and
  // it stays READY for a later try.
  if (it == m_Units.end() || it->second.state != UnitState::READY || m_Screen.IsAlive()) {
    // An unknown id has no format, so its failure goes to the interstitial handlers.
    const AdFormat format = it == m_Units.end() ? AdFormat::INTERSTITIAL : it->second.format;
    Post([this, _AdUnitId, format] {
      if (auto& cb = EventsOf(format).onDisplayFailed) cb(_AdUnitId, {c_ErrorNotReady, "ad not ready"}, AdInfo{});
    });
    return;
  }
  Unit& unit = it->second;
  unit.state = UnitState::SHOWING;
  m_ShowingUnit = _AdUnitId;
  engine::GameObject* object = engine::World::Current().CreateGameObject("TestAd", m_ScreenParent);
  TestAdScreen* screen = object->AddComponent<TestAdScreen>();
  m_Screen = screen;
  screen->Open(*this, unit.format, m_Settings);
  // Copied, because the callback runs later, when the unit may already hold another impression.
  const AdInfo info = unit.info;
  const AdFormat format = unit.format;
  Post([this, info, format] {
    // The order is part of the behaviour: a handler for the payment can count on onDisplayed
    // having run.
    if (auto& cb = EventsOf(format).onDisplayed) cb(info.adUnitIdentifier, info);
    if (auto& cb = EventsOf(format).onRevenuePaid) cb(info.adUnitIdentifier, info);
  });
}

AdInfo MediationSdk::NewImpression(const Unit& _Unit) {
  AdInfo info;
  info.adUnitIdentifier = _Unit.id;
  info.format = FormatName(_Unit.format);
  info.networkName = m_Settings.networkName;
  info.networkPlacement = std::string("test_") + info.format;
  info.placement = _Unit.placement;
  // Counted up on each call, so a reload gets a new creative identifier even for the same unit.
  info.creativeIdentifier = "creative-" + std::to_string(++m_Creatives);
  info.revenue = m_Settings.revenue;
  return info;
}

void MediationSdk::EndLoad(Unit& _Unit) {
  std::uniform_real_distribution<float> draw(0.0f, 1.0f);
  const AdFormat format = _Unit.format;
  const std::string id = _Unit.id;
  // The draw lies from 0 up to but not including 1, so a fillRate of 1 fills every load, 0 fills
  // none and 0.75 about three in four. All units share one seeded generator, so the order of loads
  // decides which of them fail.
  if (draw(m_Random) >= m_Settings.fillRate) {
    // Nothing retries a failed load, a banner's refresh included: the unit stays EMPTY until the
    // app asks again.
    _Unit.state = UnitState::EMPTY;
    Post([this, id, format] {
      if (auto& cb = EventsOf(format).onLoadFailed) cb(id, {c_ErrorNoFill, "No fill"});
    });
    return;
  }
  _Unit.state = UnitState::READY;
  // This is the time left before the ad expires; PayBanner replaces it for a banner that is on
  // screen, so it has to be set before that call.
  _Unit.timer = m_Settings.adExpiry;
  _Unit.info = NewImpression(_Unit);
  _Unit.paid = false;
  const AdInfo info = _Unit.info;
  Post([this, id, format, info] {
    if (auto& cb = EventsOf(format).onLoaded) cb(id, info);
  });
  // A banner shown before its ad arrived is paid here, as ShowBanner found nothing to pay for.
  if (format == AdFormat::BANNER && _Unit.shown) PayBanner(_Unit);
}

// Moves one unit on by a frame. The same timer serves the load and then the life of the ad, and
// time beyond zero is not carried into the next phase. EMPTY and SHOWING units do not age.
void MediationSdk::Advance(Unit& _Unit, float _Dt) {
  if (_Unit.state == UnitState::LOADING) {
    _Unit.timer -= _Dt;
    if (_Unit.timer <= 0.0f) EndLoad(_Unit);
  } else if (_Unit.state == UnitState::READY) {
    _Unit.timer -= _Dt;
    if (_Unit.timer > 0.0f) return;
    // An expired ad is replaced without a word to the app, as networks do;
    // a banner refreshes the same way.
    Verbose(_Unit.id + ": the loaded ad expired, loading another");
    _Unit.state = UnitState::LOADING;
    _Unit.timer = m_Settings.loadLatency;
  }
}

// --- Banner -------------------------------------------------------------------

void MediationSdk::CreateBanner(const std::string& _AdUnitId, BannerPosition _Position) {
  (void)_Position;  // the test network only has the bottom centre
  if (!m_Initialized) return;
  Unit& unit = UnitFor(_AdUnitId, AdFormat::BANNER);
  // A banner that is loading or ready is left alone, so calling this again is harmless.
  if (unit.state != UnitState::EMPTY) return;
  unit.state = UnitState::LOADING;
  unit.timer = m_Settings.loadLatency;
}

void MediationSdk::SetBannerPlacement(const std::string& _AdUnitId, const std::string& _Placement) {
  // The placement is copied into the impression when a load ends, so a change shows from the next
  // creative on. An id not yet created is ignored.
  if (auto it = m_Units.find(_AdUnitId); it != m_Units.end()) it->second.placement = _Placement;
}

void MediationSdk::ShowBanner(const std::string& _AdUnitId) {
  auto it = m_Units.find(_AdUnitId);
  if (it == m_Units.end()) return;
  // Kept even while the banner is still loading; EndLoad reads it when the ad arrives.
  it->second.shown = true;
  if (it->second.state == UnitState::READY) PayBanner(it->second);
}

void MediationSdk::HideBanner(const std::string& _AdUnitId) {
  // Only the flag changes: the creative and its timer run on, and showing the same creative again
  // is not paid twice.
  if (auto it = m_Units.find(_AdUnitId); it != m_Units.end()) it->second.shown = false;
}

bool MediationSdk::IsBannerShown(const std::string& _AdUnitId) const {
  auto it = m_Units.find(_AdUnitId);
  return it != m_Units.end() && it->second.shown;
}

// One impression per creative while it is on screen; it refreshes after bannerRefresh.
void MediationSdk::PayBanner(Unit& _Unit) {
  if (_Unit.paid) return;
  _Unit.paid = true;
  // Counted from the first showing, not from the load. With a bannerRefresh of 10, a creative
  // shown 4 seconds after loading is replaced 14 seconds after it, and its successor is paid when
  // it loads if the banner is still shown.
  _Unit.timer = m_Settings.bannerRefresh;
  const AdInfo info = _Unit.info;
  Post([this, info] {
    if (auto& cb = EventsOf(AdFormat::BANNER).onRevenuePaid) cb(info.adUnitIdentifier, info);
  });
}

// --- Consent ------------------------------------------------------------------

void MediationSdk::ShowConsentDialog(std::function<void()> _Done) {
  // No dialog is drawn: the request is counted and _Done follows through the queue. An empty _Done
  // is accepted.
  ++m_ConsentDialogs;
  if (_Done) Post(std::move(_Done));
}

// --- Frame --------------------------------------------------------------------

void MediationSdk::Update(float _RealDeltaTime) {
  if (m_Initializing) {
    m_InitTimer -= _RealDeltaTime;
    if (m_InitTimer <= 0.0f) {
      m_Initializing = false;
      m_Initialized = true;
      // The authored number must be a value of ConsentGeography, as the cast takes it unchecked.
      m_Configuration.consentGeography = static_cast<ConsentGeography>(m_Settings.consentGeography);
      m_Configuration.countryCode = m_Settings.countryCode;
      Post([this] {
        if (m_OnInitialized) m_OnInitialized(m_Configuration);
      });
    }
  }
  // Advance must not call the app directly: a handler that loads a new unit would add to m_Units
  // during this loop. What it posts is delivered further down in the same Update.
  for (auto& [id, unit] : m_Units) Advance(unit, _RealDeltaTime);
  // Callbacks may post more; those wait for the next frame. The two queues
  // trade storage, so a frame with nothing to deliver allocates nothing.
  m_Delivering.swap(m_Pending);
  for (auto& callback : m_Delivering) callback();
  m_Delivering.clear();
}

// --- Ad screen ----------------------------------------------------------------

TestAdScreen* MediationSdk::Screen() const { return m_Screen.Get(); }

void MediationSdk::OnScreenClicked() {
  auto it = m_Units.find(m_ShowingUnit);
  if (it == m_Units.end()) return;
  const AdInfo info = it->second.info;
  const AdFormat format = it->second.format;
  Post([this, info, format] {
    if (auto& cb = EventsOf(format).onClicked) cb(info.adUnitIdentifier, info);
  });
}

void MediationSdk::OnScreenRewarded() {
  auto it = m_Units.find(m_ShowingUnit);
  // Only a rewarded ad pays a reward, whatever the screen reports.
  if (it == m_Units.end() || it->second.format != AdFormat::REWARDED) return;
  const AdInfo info = it->second.info;
  Post([this, info] {
    if (auto& cb = EventsOf(AdFormat::REWARDED).onRewardReceived) cb(info.adUnitIdentifier, {"coins", 1}, info);
  });
}

void MediationSdk::OnScreenClosed() {
  // Looked up before the name is cleared, since the name is the key.
  auto it = m_Units.find(m_ShowingUnit);
  m_ShowingUnit.clear();
  // The screen goes before the unit is checked, so it does not stay up when the unit is unknown.
  if (TestAdScreen* screen = m_Screen.Get()) engine::World::Current().Destroy(&screen->GetGameObject());
  m_Screen.Reset();
  if (it == m_Units.end()) return;
  // The ad is used up; the app has to call Load before this unit can be shown again.
  it->second.state = UnitState::EMPTY;
  const AdInfo info = it->second.info;
  const AdFormat format = it->second.format;
  Post([this, info, format] {
    if (auto& cb = EventsOf(format).onHidden) cb(info.adUnitIdentifier, info);
  });
}

void MediationSdk::Verbose(const std::string& _Line) const {
  if (m_Verbose) engine::Log::Info(c_LogTag + _Line);
}

}  // namespace straddle
