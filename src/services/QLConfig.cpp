/*
 * Names the authored settings for engine::Fields and passes configuration warnings on to the
 * engine log.
 */
#include "services/QLConfig.h"

#include "engine/Fields.h"
#include "engine/Log.h"

namespace straddle {

// A new setting needs a line here as well as its member. deviceKey has no line because
// QLDataManager::Awake fills it in at run time.
void QLConfig::Describe(engine::Fields& _Fields) {
  _Fields.Field("AndroidInterstitial", AndroidInterstitial);
  _Fields.Field("AndroidRewarded", AndroidRewarded);
  _Fields.Field("AndroidBanner", AndroidBanner);
  _Fields.Field("UseBanners", UseBanners);
  _Fields.Field("TransparentBannerBackground", TransparentBannerBackground);
  _Fields.Field("InterstitialInterval", InterstitialInterval);
  _Fields.Field("rewardedResetDelay", rewardedResetDelay);
  _Fields.Field("activeLogs", activeLogs);
  _Fields.Field("gameQlId", gameQlId);
  _Fields.Field("bundleId", bundleId);
  _Fields.Field("gameVersion", gameVersion);
  _Fields.Field("useMmp", useMmp);
  _Fields.Field("testAds", testAds);
}

void QLConfig::LogWarning(std::string_view _Message) const { engine::Log::Warning(_Message); }

}  // namespace straddle
