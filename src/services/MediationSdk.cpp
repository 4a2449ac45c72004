/*
 * Simulates an ad network with a small state machine per ad unit, driven by Update. Load and
 * CreateBanner move a unit from EMPTY to LOADING, Advance counts its timer down, and EndLoad draws
 * whether it becomes READY or EMPTY again. Show puts a READY unit on a TestAdScreen, which reports
 * back through the OnScreen methods until OnScreenClosed empties the unit. App callbacks are
 * queued with Post and run at the end of Update, so none runs inside the call that caused it.
 * InitializeSdk has to come first, and its latency must pass in Update before units can load.
 */
#include "services/MediationSdk.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/Fields.h"
#include "engine/FloatText.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "services/ServiceSettings.h"
#include "services/TestAdScreen.h"

namespace straddle {
namespace {

const char* FormatName(AdFormat format) {
  switch (format) {
    case AdFormat::INTERSTITIAL: return "INTER";
    case AdFormat::REWARDED: return "REWARDED";
    case AdFormat::BANNER: return "BANNER";
  }
  return "";
}

// Authored numbers arrive as floats; revenue is summed in doubles, so it
// takes the decimal the author wrote (0.00004), not the float's binary tail.
double AuthoredDouble(float value) {
  char text[32];
  // One byte is held back for the terminator that strtod needs.
  auto [end, error] = engine::FloatToChars(text, text + sizeof(text) - 1, value);
  if (error != std::errc()) return value;
  *end = '\0';
  return std::strtod(text, nullptr);
}

// "600", "0.5": a range's ends as an author writes them.
std::string Number(double value) {
  char text[32];
  auto [end, error] = engine::FloatToChars(text, text + sizeof(text), value);
  return error == std::errc() ? std::string(text, end) : std::to_string(value);
}

}  // namespace

// --- Settings -----------------------------------------------------------------

void MediationSettings::Describe(engine::Fields& fields) {
  fields.Field("fillRate", fillRate);
  fields.Field("loadLatency", loadLatency);
  fields.Field("adExpiry", adExpiry);
  fields.Field("adDuration", adDuration);
  fields.Field("initLatency", initLatency);
  fields.Field("bannerRefresh", bannerRefresh);
  fields.Field("closeEarly", closeEarly);
  fields.Field("watchToEnd", watchToEnd);
  float authoredRevenue = static_cast<float>(revenue);
  fields.Field("revenue", authoredRevenue);
  // Without this check, a settings object that leaves revenue out would still replace the double
  // with its rounded float copy.
  if (fields.Has("revenue")) revenue = AuthoredDouble(authoredRevenue);
  fields.Field("networkName", networkName);
  fields.Field("countryCode", countryCode);
  fields.Field("consentGeography", consentGeography);
  // The MediationSdk constructor seeds its generator from this, so a later change through
  // Settings() does not restart the draws.
  fields.Field("seed", seed);
  // Like an authored field, a setting has its sensible range: an ad of 1e30 seconds never ends.
  struct Range {
    const char* name;
    double value, min, max;
  };
  // The table copies the values, so it has to be built after the fields are read. The negated test
  // below also catches NaN, which fails both comparisons.
  const Range ranges[] = {
      {"fillRate", fillRate, 0.0, 1.0},
      {"loadLatency", loadLatency, 0.0, c_MaxSeconds},
      {"adExpiry", adExpiry, 0.0, 24.0 * 3600.0},
      {"adDuration", adDuration, 0.0, c_MaxSeconds},
      {"initLatency", initLatency, 0.0, c_MaxSeconds},
      {"bannerRefresh", bannerRefresh, 1.0, c_MaxSeconds},
      {"revenue", revenue, 0.0, c_MaxRevenue},
      {"consentGeography", static_cast<double>(consentGeography), static_cast<double>(ConsentGeography::UNKNOWN),
       static_cast<double>(ConsentGeography::OTHER)},
  };
  for (const Range& range : ranges)
    if (!(range.value >= range.min && range.value <= range.max))
      fields.Fail(fields.Where(range.name), "must be from " + Number(range.min) + " to " + Number(range.max));
}

void MediationSettings::Override(const nlohmann::json& values) {
  if (!values.is_object()) return;
  for (auto it = values.begin(); it != values.end(); ++it) {
    // One key at a time, so a wrong one does not take the others with it.
    nlohmann::json single = nlohmann::json::object({{it.key(), *it}});
    // The key is applied to a copy, which replaces this object only after Describe and
    // CheckAllUsed have both passed. An exception therefore leaves the current values as they
    // were.
    MediationSettings trial = *this;
    // A numeric revenue is taken straight from the JSON as a double and skips the float path in
    // Describe. A revenue of another type falls through to the general path.
    if (it.key() == "revenue" && it->is_number()) {
      const double value = it->get<double>();
      if (std::isfinite(value) && value >= 0.0 && value <= c_MaxRevenue) {
        revenue = value;
      } else {
        engine::Log::Warning(std::string(MediationSdk::c_LogTag) + ServiceSettings::c_FileName +
                             ": field 'test_ads.revenue': must be from 0 to " + Number(c_MaxRevenue));
      }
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

MediationSdk::MediationSdk(MediationSettings settings, engine::Transform* screenParent)
    : m_Settings(std::move(settings)), m_ScreenParent(screenParent), m_Random(static_cast<unsigned>(m_Settings.seed)) {}

MediationSdk::~MediationSdk() {
  TestAdScreen* screen = m_Screen.Get();
  // The screen was opened with a reference to this object, so it goes too, provided there is still
  // a world to remove it from.
  if (screen && engine::World::HasCurrent()) engine::World::Current().Destroy(&screen->GetGameObject());
}

// Only starts the timer; Update sets m_Initialized once it runs out. A refused key leaves both
// flags false, so a later call with a valid key can still start it.
void MediationSdk::InitializeSdk() {
  if (m_Initializing || m_Initialized) return;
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

MediationSdk::Unit& MediationSdk::UnitFor(const std::string& adUnitId, AdFormat format) {
  // The format is fixed by the first call for an id; later calls get the existing unit unchanged.
  auto [it, added] = m_Units.try_emplace(adUnitId);
  if (added) {
    it->second.id = adUnitId;
    it->second.format = format;
  }
  return it->second;
}

void MediationSdk::Load(const std::string& adUnitId, AdFormat format) {
  if (!m_Initialized) {
    Post([this, adUnitId, format] {
      if (auto& cb = EventsOf(format).onLoadFailed) cb(adUnitId, {c_ErrorNotInitialized, "SDK not initialised"});
    });
    return;
  }
  Unit& unit = UnitFor(adUnitId, format);
  // A load for a unit that is loading, ready or showing is ignored, and no callback is posted for
  // it.
  if (unit.state != UnitState::EMPTY) return;
  unit.state = UnitState::LOADING;
  unit.timer = m_Settings.loadLatency;
}

bool MediationSdk::IsReady(const std::string& adUnitId) const {
  auto it = m_Units.find(adUnitId);
  return it != m_Units.end() && it->second.state == UnitState::READY;
}

void MediationSdk::Show(const std::string& adUnitId) {
  auto it = m_Units.find(adUnitId);
  // Only one ad can be on screen, so a ready unit is also refused while another is up, and it
  // stays ready. An unknown id has no format, so its failure goes to the interstitial events.
  if (it == m_Units.end() || it->second.state != UnitState::READY || m_Screen.IsAlive()) {
    const AdFormat format = it == m_Units.end() ? AdFormat::INTERSTITIAL : it->second.format;
    Post([this, adUnitId, format] {
      if (auto& cb = EventsOf(format).onDisplayFailed) cb(adUnitId, {c_ErrorNotReady, "ad not ready"}, AdInfo{});
    });
    return;
  }
  Unit& unit = it->second;
  unit.state = UnitState::SHOWING;
  // The OnScreen methods find their unit through this id, so it is set before the screen opens.
  m_ShowingUnit = adUnitId;
  engine::GameObject* object = engine::World::Current().CreateGameObject("TestAd", m_ScreenParent);
  TestAdScreen* screen = object->AddComponent<TestAdScreen>();
  m_Screen = screen;
  screen->Open(*this, unit.format, m_Settings);
  // Captured by value: the callback runs later, when the unit may already hold another creative.
  const AdInfo info = unit.info;
  const AdFormat format = unit.format;
  Post([this, info, format] {
    if (auto& cb = EventsOf(format).onDisplayed) cb(info.adUnitIdentifier, info);
    if (auto& cb = EventsOf(format).onRevenuePaid) cb(info.adUnitIdentifier, info);
  });
}

AdInfo MediationSdk::NewImpression(const Unit& unit) {
  AdInfo info;
  info.adUnitIdentifier = unit.id;
  info.format = FormatName(unit.format);
  info.networkName = m_Settings.networkName;
  info.networkPlacement = std::string("test_") + info.format;
  info.placement = unit.placement;
  // The counter is shared by all units, so creative ids do not repeat within one MediationSdk:
  // creative-1, creative-2 and so on.
  info.creativeIdentifier = "creative-" + std::to_string(++m_Creatives);
  info.revenue = m_Settings.revenue;
  return info;
}

void MediationSdk::EndLoad(Unit& unit) {
  std::uniform_real_distribution<float> draw(0.0f, 1.0f);
  const AdFormat format = unit.format;
  const std::string id = unit.id;
  // The draw lies from 0 up to but not including 1, so a fillRate of 1 always fills and 0 never
  // does. At 0.3, a draw of 0.29 fills and 0.3 does not.
  if (draw(m_Random) >= m_Settings.fillRate) {
    unit.state = UnitState::EMPTY;
    Post([this, id, format] {
      if (auto& cb = EventsOf(format).onLoadFailed) cb(id, {c_ErrorNoFill, "No fill"});
    });
    return;
  }
  unit.state = UnitState::READY;
  // From here the timer counts towards expiry instead of the end of the load.
  unit.timer = m_Settings.adExpiry;
  unit.info = NewImpression(unit);
  unit.paid = false;
  const AdInfo info = unit.info;
  Post([this, id, format, info] {
    if (auto& cb = EventsOf(format).onLoaded) cb(id, info);
  });
  // A banner shown before it had loaded is paid now. This follows the lines above because
  // PayBanner needs the new info and the cleared paid flag, and replaces the expiry timer with the
  // refresh time.
  if (format == AdFormat::BANNER && unit.shown) PayBanner(unit);
}

// EMPTY and SHOWING units have no running clock, so an ad cannot expire while it is on screen.
// With a latency of 0.5 and frames of 0.2 seconds, a load ends on the third frame; the overshoot
// is not carried over.
void MediationSdk::Advance(Unit& unit, float dt) {
  if (unit.state == UnitState::LOADING) {
    unit.timer -= dt;
    if (unit.timer <= 0.0f) EndLoad(unit);
  } else if (unit.state == UnitState::READY) {
    unit.timer -= dt;
    if (unit.timer > 0.0f) return;
    // An expired ad is replaced without a word to the app, as networks do;
    // a banner refreshes the same way.
    Verbose(unit.id + ": the loaded ad expired, loading another");
    unit.state = UnitState::LOADING;
    unit.timer = m_Settings.loadLatency;
  }
}

// --- Banner -------------------------------------------------------------------

void MediationSdk::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  (void)position;  // the test network only has the bottom centre
  // Before initialisation the call is dropped without a callback, unlike Load.
  if (!m_Initialized) return;
  Unit& unit = UnitFor(adUnitId, AdFormat::BANNER);
  if (unit.state != UnitState::EMPTY) return;
  unit.state = UnitState::LOADING;
  unit.timer = m_Settings.loadLatency;
}

void MediationSdk::SetBannerPlacement(const std::string& adUnitId, const std::string& placement) {
  // NewImpression copies the placement when a load ends, so a change shows up from the next
  // creative on.
  if (auto it = m_Units.find(adUnitId); it != m_Units.end()) it->second.placement = placement;
}

void MediationSdk::ShowBanner(const std::string& adUnitId) {
  auto it = m_Units.find(adUnitId);
  if (it == m_Units.end()) return;
  // Remembered even while the banner is loading; EndLoad then makes the payment.
  it->second.shown = true;
  if (it->second.state == UnitState::READY) PayBanner(it->second);
}

void MediationSdk::HideBanner(const std::string& adUnitId) {
  // The timer and the paid flag are left alone, so showing the same creative again does not pay
  // twice.
  if (auto it = m_Units.find(adUnitId); it != m_Units.end()) it->second.shown = false;
}

bool MediationSdk::IsBannerShown(const std::string& adUnitId) const {
  auto it = m_Units.find(adUnitId);
  return it != m_Units.end() && it->second.shown;
}

// One impression per creative while it is on screen; it refreshes after bannerRefresh.
void MediationSdk::PayBanner(Unit& unit) {
  if (unit.paid) return;
  unit.paid = true;
  // Replaces whatever was left of adExpiry; when it runs out, Advance loads the next creative.
  unit.timer = m_Settings.bannerRefresh;
  const AdInfo info = unit.info;
  Post([this, info] {
    if (auto& cb = EventsOf(AdFormat::BANNER).onRevenuePaid) cb(info.adUnitIdentifier, info);
  });
}

// --- Consent ------------------------------------------------------------------

void MediationSdk::ShowConsentDialog(std::function<void()> done) {
  ++m_ConsentDialogs;
  if (done) Post(std::move(done));
}

// --- Frame --------------------------------------------------------------------

void MediationSdk::Update(float realDeltaTime) {
  if (m_Initializing) {
    m_InitTimer -= realDeltaTime;
    if (m_InitTimer <= 0.0f) {
      m_Initializing = false;
      m_Initialized = true;
      m_Configuration.consentGeography = static_cast<ConsentGeography>(m_Settings.consentGeography);
      m_Configuration.countryCode = m_Settings.countryCode;
      Post([this] {
        if (m_OnInitialized) m_OnInitialized(m_Configuration);
      });
    }
  }
  // Runs before the queues are swapped, so callbacks posted by a load ending here go out in this
  // same call. Units are added only by app calls, not by Advance, so the map does not change
  // during the loop.
  for (auto& [id, unit] : m_Units) Advance(unit, realDeltaTime);
  // Callbacks may post more; those wait for the next frame. The two queues
  // trade storage, so a frame with nothing to deliver allocates nothing.
  m_Delivering.swap(m_Pending);
  // Post appends to m_Pending, so a callback that loads or shows an ad does not disturb this loop.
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
  // Has to be called before OnScreenClosed, which clears the id looked up here.
  if (it == m_Units.end() || it->second.format != AdFormat::REWARDED) return;
  const AdInfo info = it->second.info;
  Post([this, info] {
    if (auto& cb = EventsOf(AdFormat::REWARDED).onRewardReceived) cb(info.adUnitIdentifier, {"coins", 1}, info);
  });
}

void MediationSdk::OnScreenClosed() {
  auto it = m_Units.find(m_ShowingUnit);
  m_ShowingUnit.clear();
  if (TestAdScreen* screen = m_Screen.Get()) engine::World::Current().Destroy(&screen->GetGameObject());
  // Show refuses while this reference is alive, so it is cleared along with the screen.
  m_Screen.Reset();
  if (it == m_Units.end()) return;
  // The next ad is not loaded automatically; the app has to call Load again.
  it->second.state = UnitState::EMPTY;
  const AdInfo info = it->second.info;
  const AdFormat format = it->second.format;
  Post([this, info, format] {
    if (auto& cb = EventsOf(format).onHidden) cb(info.adUnitIdentifier, info);
  });
}

void MediationSdk::Verbose(const std::string& line) const {
  if (m_Verbose) engine::Log::Info(c_LogTag + line);
}

}  // namespace straddle
