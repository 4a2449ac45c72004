#pragma once
// QLConfig: the publisher layer's authored configuration, part of the
// publisher root's asset (Services/QLManager). Credentials are not here:
// they come from ServiceSettings.
//
// activeLogs is a set of flags: c_LogResources (1) the resource loader's
// lines, c_LogRequests (2) every request with its body, c_LogSdkVerbose (4)
// the mediation SDK's verbose lines, c_LogAnalyticsEvents (8) every
// analytics event.

#include <string>
#include <string_view>

#include "services/MediationSdk.h"

namespace engine {
class Fields;
}

namespace straddle {

struct QLConfig {
  static constexpr int c_LogResources = 1;
  static constexpr int c_LogRequests = 2;
  static constexpr int c_LogSdkVerbose = 4;
  static constexpr int c_LogAnalyticsEvents = 8;

  // Ad-unit keys; an empty key leaves the unit unused.
  std::string AndroidInterstitial;
  std::string AndroidRewarded;
  std::string AndroidBanner;
  bool UseBanners = false;
  bool TransparentBannerBackground = false;
  float InterstitialInterval = 30.0f;  // seconds
  bool rewardedResetDelay = true;
  int activeLogs = 0;
  std::string gameQlId;
  std::string bundleId;
  std::string gameVersion;
  bool useMmp = false;
  // How the test mediation network behaves (fill rate, latency, closing).
  MediationSettings testAds;

  // Not authored: made once per install (QLDataManager).
  std::string deviceKey;

  void Describe(engine::Fields& fields);
  bool IsLogActive(int flag) const { return (activeLogs & flag) != 0; }
  void LogWarning(std::string_view message) const;
};

}  // namespace straddle
