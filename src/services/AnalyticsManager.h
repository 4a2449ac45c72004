#pragma once
// AnalyticsManager: the record of the current application session, sent as
// one JSON document (AppData) when the session ends. A component of the
// publisher root; it registers as the root's analyticsManager.
//
// A session runs from the first run (or a return to the foreground) to the
// next pause or quit. It counts the games started, won and lost (through the
// root: OnGameStarted, OnGameFinished), ad shows and clicks and custom events
// (AddEvent), the paid impressions (the ad service appends them to
// GetSession()'s lists), the frame rates with and without a full-screen ad,
// and the time spent loading. The frame sums run for the whole app run.
//
// The report goes through a SessionReportQueue: kept in the store until the
// server has it.

#include <chrono>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "framework/Straddle.h"
#include "services/AppData.h"
#include "services/SessionReportQueue.h"

namespace straddle {

class AnalyticsManager : public Component {
public:
  static constexpr bool SHOW_DEBUG = false;
  static constexpr int TIME_LOAD_NB = 10;
  static constexpr const char* c_SdkVersion = "1.45.0";
  static constexpr const char* c_SessionPath = "analytics/session";
  static constexpr int c_AndroidPlatform = 2;  // e_Platforms: None 0, Ios 1, Android 2
  static constexpr double c_QuitFlushSeconds = 2.0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // --- Games (from the publisher root only) ---
  void OnGameStarted(int level);
  void OnGameFinished(bool win, float score);

  // --- Events ---
  void AddEvent(const std::string& key, int amount);
  void AddCustomEvent(int key, int amount);
  void InterstitialShow() { AddEvent("interstitial_show", 1); }
  void InterstitialClick() { AddEvent("interstitial_click", 1); }
  void RewardedShow() { AddEvent("rewarded_show", 1); }
  void RewardedClick() { AddEvent("rewarded_click", 1); }
  void BannerShow() { AddEvent("banner_show", 1); }
  void BannerClick() { AddEvent("banner_click", 1); }

  // --- Session ---
  // The current record, created when there is none.
  SessionData& GetSession();
  bool HasSession() const { return _appData && _appData->session != nullptr; }
  void SessionStart();
  void SessionEnd();
  const AppData* GetAppData() const { return _appData.get(); }

  // --- Measures ---
  float GetFps() const;
  float GetFpsNoAds() const;
  float GetFpsAds() const;
  int GetPlaytime(float start) const;

  SessionReportQueue& ReportQueue() { return m_ReportQueue; }

private:
  void FillAppData();
  void CountFrame(float dt);
  bool IsFullScreenAdVisible() const;
  void DebugSession(const char* when) const;

  std::unique_ptr<AppData> _appData;
  bool _onStart = false;
  bool m_Quitting = false;
  bool m_Paused = false;
  std::shared_ptr<GameData> _gameD;
  float _gamePlaytime = 0.0f;
  float _sessionPlaytime = 0.0f;
  float _timeLoad = 0.0f;
  int _timeNb = 0;
  float _fpsNoAdsTime = 0.0f;
  int _fpsNoAdsNb = 0;
  float _fpsAdsTime = 0.0f;
  int _fpsAdsNb = 0;
  std::chrono::system_clock::time_point pauseTime;
  SessionReportQueue m_ReportQueue;
};

}  // namespace straddle
