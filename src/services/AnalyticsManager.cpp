/*
 * Builds one session report from events, games and frame counts, and hands it to a
 * SessionReportQueue when the app pauses or quits. Start fills the device and game part, attaches
 * the queue and opens the first session, in that order. Afterwards the recording methods reach the
 * open record through GetSession, which creates it on demand, while CountFrame adds up frame times
 * in members that outlive a session. SessionEnd copies those measures into the record, serialises
 * the whole AppData and drops the session, so the next resume starts a fresh one.
 */
#include "services/AnalyticsManager.h"

#include <cctype>
#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "services/AdsManager.h"
#include "services/AttributionManager.h"
#include "services/DeviceInfo.h"
#include "services/MediationSdk.h"
#include "services/QLDataManager.h"
#include "services/QLManager.h"
#include "services/RequestManager.h"
#include "services/Uuid.h"

namespace straddle {

STRADDLE_COMPONENT(AnalyticsManager);

namespace {

// The cast to unsigned char is needed because toupper is undefined for negative char values.
// "TestAttribution" becomes "TESTATTRIBUTION".
std::string Capitals(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Nearest integer, the even one at exact halves.
float RoundHalfEven(double value) { return static_cast<float>(std::nearbyint(value)); }

// Frames per second as a whole number: 600 frames in 10 s give 60. Before any frame is counted the
// rate is 0 rather than a division by zero.
float Rate(int frames, float seconds) {
  if (frames == 0 || seconds == 0.0f) return 0.0f;
  return RoundHalfEven(static_cast<double>(frames) / static_cast<double>(seconds));
}

}  // namespace

void AnalyticsManager::Awake() {
  if (QLManager::instance) QLManager::instance->analyticsManager = this;
}

void AnalyticsManager::OnDestroy() {
  // Clears the root's pointer only while it still names this object, so destroying an older
  // instance does not unregister a newer one.
  if (QLManager::instance && QLManager::instance->analyticsManager == this)
    QLManager::instance->analyticsManager = nullptr;
}

// First run: the device and game part of the report, then the first session.
// Reports an earlier run could not deliver go out from here on.
void AnalyticsManager::Start() {
  FillAppData();
  QLManager* root = QLManager::instance;
  if (root && root->dataManager && root->requestManager)
    m_ReportQueue.Attach(*root->dataManager, *root->requestManager, root->requestManager->GetUrl(c_SessionPath));
  SessionStart();
  _onStart = true;
}

void AnalyticsManager::FillAppData() {
  // Replaces the whole record, including any session in it, which is why Start calls this ahead of
  // SessionStart.
  _appData = std::make_unique<AppData>();
  const DeviceInfo device = DeviceInfo::Read();
  QLManager* root = QLManager::instance;
  if (root) {
    _appData->device_key = root->qlConfig.deviceKey;
    _appData->game_key = root->qlConfig.gameQlId;
    _appData->game_version = root->qlConfig.gameVersion;
  }
  _appData->device_platform = c_AndroidPlatform;
  if (root && root->dataManager) {
    _appData->device_advertising_id = root->dataManager->GetAdvertisingId();
    _appData->game_ab_testing = root->dataManager->GetPlayerSample();
  }
  _appData->device_model = device.model;
  _appData->device_os_version = device.osVersion;
  _appData->device_memory_size = device.memoryMb;
  _appData->device_processor_count = device.processorCount;
  _appData->device_processor_frequency = device.processorFrequencyMhz;
  _appData->device_processor_type = device.processorType;
  _appData->sdk_version = c_SdkVersion;
}

void AnalyticsManager::Update() {
  CountFrame(Time::UnscaledDeltaTime());
  m_ReportQueue.Update();
}

// Frames while the app is in the background belong to no session and are
// not counted.
void AnalyticsManager::CountFrame(float dt) {
  if (m_Paused) return;
  // Only the first TIME_LOAD_NB frames count as loading. The same frames also enter the sums
  // below, so load time is a part of the other two times, not an addition to them.
  if (_timeNb < TIME_LOAD_NB) {
    _timeLoad += dt;
    _timeNb += 1;
  }
  if (!IsFullScreenAdVisible()) {
    _fpsNoAdsTime += dt;
    _fpsNoAdsNb += 1;
  } else {
    _fpsAdsTime += dt;
    _fpsAdsNb += 1;
  }
}

bool AnalyticsManager::IsFullScreenAdVisible() const {
  QLManager* root = QLManager::instance;
  return root && root->adsManager && root->adsManager->IsInterstitialOrRewardedVisible();
}

float AnalyticsManager::GetFps() const { return Rate(_fpsNoAdsNb + _fpsAdsNb, _fpsNoAdsTime + _fpsAdsTime); }
float AnalyticsManager::GetFpsNoAds() const { return Rate(_fpsNoAdsNb, _fpsNoAdsTime); }
float AnalyticsManager::GetFpsAds() const { return Rate(_fpsAdsNb, _fpsAdsTime); }

int AnalyticsManager::GetPlaytime(float start) const {
  // From seconds to whole milliseconds, cut off rather than rounded: a start at 12.5 read at 14.0
  // gives 1500.
  return static_cast<int>((Time::TimeSinceStart() - start) * 1000.0f);
}

// --- Session ------------------------------------------------------------------

SessionData& AnalyticsManager::GetSession() {
  if (!_appData) _appData = std::make_unique<AppData>();
  QLManager* root = QLManager::instance;
  if (!_appData->session) {
    auto session = std::make_unique<SessionData>();
    // Despite its name this holds the start time of the session; SessionEnd turns it into a
    // duration. _gamePlaytime works the same way for a game.
    _sessionPlaytime = Time::TimeSinceStart();
    session->key = NewUuid();
    if (root) {
      session->bundleID = root->qlConfig.bundleId;
      session->mmp = root->qlConfig.useMmp ? Capitals(AttributionManager::c_PlatformName) : "";
    }
    session->mediation = Capitals(MediationSdk::c_PlatformName);
    session->installerName = "";
    _appData->session = std::move(session);
  }
  SessionData& session = *_appData->session;
  // Copied afresh on every call, since the attribution record can appear after the session was
  // created. Without attribution data the field ends up empty.
  session.tenjin.reset();
  if (root && root->attributionManager)
    if (const AttributionData* data = root->attributionManager->GetAttributionData()) session.tenjin = *data;
  return session;
}

void AnalyticsManager::SessionStart() {
  if (HasSession()) return;
  GetSession();
  DebugSession("SessionStart");
}

void AnalyticsManager::SessionEnd() {
  // Checked before GetSession, which would otherwise create an empty session just to report it.
  if (!HasSession()) return;
  QLManager* root = QLManager::instance;
  // Read again here so that the report carries the identifier the store holds at the end of the
  // session, not the one from FillAppData.
  if (root && root->dataManager) _appData->device_advertising_id = root->dataManager->GetAdvertisingId();
  SessionData& session = GetSession();
  session.is_first = root && root->dataManager && root->dataManager->GetPlayerLaunchCount() == 1;
  session.is_consent_flow_shown = root && root->adsManager && root->adsManager->isConsentFlowShown;
  session.consent_flow_status = root && root->adsManager ? root->adsManager->consentFlowStatus : 0;
  session.playtime = GetPlaytime(_sessionPlaytime);
  // Times are whole seconds, while playtime is in milliseconds. Halves go to the even number: 2.5
  // becomes 2 and 3.5 becomes 4.
  session.time_load = static_cast<int>(RoundHalfEven(_timeLoad));
  session.time_ads = static_cast<int>(RoundHalfEven(_fpsAdsTime));
  session.time_no_ads = static_cast<int>(RoundHalfEven(_fpsNoAdsTime));
  session.fps = static_cast<int>(GetFps());
  session.fps_ads = static_cast<int>(GetFpsAds());
  session.fps_no_ads = static_cast<int>(GetFpsNoAds());
  session.app_tracking_status = "";
  // A playtime of 0 marks a last game that was never closed; it gets the time it has run so far
  // and keeps a null status.
  if (!session.games.empty() && session.games.back()->playtime == 0)
    session.games.back()->playtime = GetPlaytime(_gamePlaytime);

  // Strings in the report come from the store and the device; a byte that is not UTF-8 must not
  // cost the report.
  m_ReportQueue.Add(session.key, _appData->ToJson().dump(-1, ' ', false, OrderedJson::error_handler_t::replace));
  DebugSession("SessionEnd");
  // Must follow the serialisation above. With the session gone HasSession is false, so a quit
  // after a pause adds no second report. The device part stays for the next session, and dropping
  // _gameD makes a later OnGameFinished for this game return at once.
  _appData->session.reset();
  _gameD.reset();
}

void AnalyticsManager::OnApplicationPause(bool paused) {
  // Set even before Start has run, so CountFrame respects the state. The session calls wait for
  // _onStart, because FillAppData would discard a session opened earlier.
  m_Paused = paused;
  if (!_onStart) return;
  if (paused) {
    SessionEnd();
    pauseTime = std::chrono::system_clock::now();
  } else {
    SessionStart();
  }
}

void AnalyticsManager::OnApplicationQuit() {
  m_Quitting = true;
  SessionEnd();
  // Comes after SessionEnd so that the report just queued is part of the flush.
  m_ReportQueue.Flush(c_QuitFlushSeconds);
}

// --- Games and events -----------------------------------------------------------

void AnalyticsManager::OnGameStarted(int level) {
  SessionData& session = GetSession();
  // Closes a game that never got a result, before _gamePlaytime is overwritten with the new start.
  if (_gameD) _gameD->playtime = GetPlaytime(_gamePlaytime);
  _gameD = std::make_shared<GameData>();
  _gameD->level = level;
  _gamePlaytime = Time::TimeSinceStart();
  // The list and _gameD share one object, so what OnGameFinished writes through _gameD shows up in
  // the report.
  session.games.push_back(_gameD);
  session.nb_start += 1;
  DebugSession("OnGameStarted");
}

void AnalyticsManager::OnGameFinished(bool win, float score) {
  if (!_gameD) return;
  SessionData& session = GetSession();
  _gameD->score = score;
  _gameD->playtime = GetPlaytime(_gamePlaytime);
  // nb_start counts only games without a result: three started, one won and one lost leave
  // nb_start 1, nb_win 1 and nb_lose 1.
  session.nb_start -= 1;
  if (win) {
    _gameD->status = "WIN";
    session.nb_win += 1;
  } else {
    _gameD->status = "LOSE";
    session.nb_lose += 1;
  }
  _gameD.reset();
  DebugSession("OnGameFinished");
}

void AnalyticsManager::AddEvent(const std::string& key, int amount) {
  SessionData& session = GetSession();
  // A linear search over a vector keeps events in order of first arrival and each name unique:
  // adding "banner_show" twice with amount 1 leaves one entry with count 2.
  auto it = std::find_if(session.events.begin(), session.events.end(), [&](const auto& e) { return e.first == key; });
  if (it != session.events.end())
    it->second += amount;
  else
    session.events.emplace_back(key, amount);
  DebugSession("AddEvent");
}

void AnalyticsManager::AddCustomEvent(int key, int amount) { AddEvent("custom_event_" + std::to_string(key), amount); }

void AnalyticsManager::DebugSession(const char* when) const {
  if constexpr (SHOW_DEBUG) {
    if (HasSession())
      Log::Info(std::string("DebugSession ") + when + " " +
                _appData->session->ToJson().dump(-1, ' ', false, OrderedJson::error_handler_t::replace));
  } else {
    (void)when;
  }
}

}  // namespace straddle
