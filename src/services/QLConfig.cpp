/*
 * Ties the authored settings to the keys they are stored under, and passes warnings on to the
 * engine's log.
 */
#include "services/QLConfig.h"

#include "engine/Fields.h"
#include "engine/Log.h"

namespace straddle {

// Each key is spelled exactly like its member, mixed capitals included. testAds is a whole struct
// handed over as one field.
void QLConfig::Describe(engine::Fields& fields) {
  fields.Field("AndroidInterstitial", AndroidInterstitial);
  fields.Field("AndroidRewarded", AndroidRewarded);
  fields.Field("AndroidBanner", AndroidBanner);
  fields.Field("UseBanners", UseBanners);
  fields.Field("TransparentBannerBackground", TransparentBannerBackground);
  fields.Field("InterstitialInterval", InterstitialInterval);
  fields.Field("rewardedResetDelay", rewardedResetDelay);
  fields.Field("activeLogs", activeLogs);
  fields.Field("gameQlId", gameQlId);
  fields.Field("bundleId", bundleId);
  fields.Field("gameVersion", gameVersion);
  fields.Field("useMmp", useMmp);
  fields.Field("testAds", testAds);
}

void QLConfig::LogWarning(std::string_view message) const { engine::Log::Warning(message); }

}  // namespace straddle
