// The publisher layer's persistent counters, flags and milestones.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "services/AdsManager.h"
#include "services/AttributionManager.h"
#include "services/QLDataManager.h"
#include "services/QLManager.h"
#include "services/Uuid.h"

using namespace straddle;
using namespace services_test;

namespace {

// Looks the store up at each call and keeps no reference, so a test that restarts the services
// gets the store of the app running now.
KeyValueStore& Store() { return App::Current().Store(); }

TEST(DataManagerTest, AFreshInstallReadsTheDefaults) {
  ServicesFixture f;
  QLDataManager& d = f.Data();
  EXPECT_EQ(d.GetPlayerLaunchCount(), 0);
  EXPECT_EQ(d.GetPlayerGameCount(), 0);
  EXPECT_EQ(d.GetLanguage(), "EN");
  // Asking for the language gave "EN" just above, but that default is not written to the store, so
  // no language counts as chosen.
  EXPECT_FALSE(d.HasLanguage());
  // The two consent flags read as true while nothing is stored, unlike the flag for the consent
  // flow below.
  EXPECT_TRUE(d.GetGdprAds());
  EXPECT_TRUE(d.GetGdprAnalytics());
  EXPECT_FALSE(d.GetIosConsentFlowShown());
  EXPECT_TRUE(d.GetKestrumRevenue().empty());
  EXPECT_EQ(d.GetAdvertisingId(), "");
  EXPECT_FALSE(d.HasPlayerSample());
  EXPECT_EQ(d.GetInterstitialsNb(), 0);
  EXPECT_EQ(d.GetLevelWon(), 0);
}

TEST(DataManagerTest, KeysCarryTheVersionAndBooleansAreStoredAsOneAndZero) {
  ServicesFixture f;
  f.Data().SetGdprAds(false);
  f.Data().SetIosConsentFlowShown();
  f.Data().IncrementLevelPlayed(true);
  // The fallback of -1 tells a stored 0 from a missing key. The key is the name followed by the
  // version: GDPR_ADS and 1.
  EXPECT_EQ(Store().GetInt("GDPR_ADS1", -1), 0);
  EXPECT_EQ(Store().GetInt("IOS_CONSENT_SHOWN1", -1), 1);
  EXPECT_EQ(Store().GetInt("LEVEL_WON1", -1), 1);
  // The first level played is itself a milestone, and its sent flag is stored under the event's
  // name, "1_level_played", between a prefix and the version.
  EXPECT_EQ(Store().GetInt("MMP_EVENT_1_level_played1", -1), 1);
  // Only exactly 1 reads as true.
  Store().SetInt("GDPR_ADS1", 2);
  EXPECT_FALSE(f.Data().GetGdprAds());
}

TEST(DataManagerTest, TheFirstLaunchTimeAndTheDeviceKeyAreMadeOnceAndKept) {
  ServicesFixture f;
  ASSERT_TRUE(f.Data().HasKey(QLDataManager::TIMESTAMP));
  // Replaces the stored time with one that a new start would not produce, so a time made again
  // after the restart would show up as a different number.
  Store().SetInt("TIMESTAMP1", 1000);
  const std::string deviceKey = f.Root().qlConfig.deviceKey;
  EXPECT_TRUE(IsCanonicalUuid(deviceKey));
  f.Restart();
  EXPECT_EQ(Store().GetInt("TIMESTAMP1", 0), 1000);
  EXPECT_GT(f.Data().GetDiffTimestamp(), 0);
  EXPECT_EQ(f.Root().qlConfig.deviceKey, deviceKey);
}

TEST(DataManagerTest, TheRootCountsOneLaunchPerRun) {
  ServicesFixture f;
  f.Driver().Step();
  // The launch is counted once frames run, not when the services are built: the fresh install test
  // reads 0 without a step. Hence the Step before each reading.
  EXPECT_EQ(f.Data().GetPlayerLaunchCount(), 1);
  f.Restart();
  f.Driver().Step();
  EXPECT_EQ(f.Data().GetPlayerLaunchCount(), 2);
}

TEST(DataManagerTest, DeleteAllEmptiesTheStoreOnlyWhenForced) {
  ServicesFixture f;
  f.Data().SetLanguage("FR");
  // Without the force flag the call changes nothing, neither the chosen language nor the first
  // launch time.
  f.Data().DeleteAll(false);
  EXPECT_EQ(f.Data().GetLanguage(), "FR");
  EXPECT_TRUE(f.Data().HasKey(QLDataManager::TIMESTAMP));
  f.Data().DeleteAll(true);
  EXPECT_FALSE(f.Data().HasLanguage());
  EXPECT_FALSE(f.Data().HasKey(QLDataManager::TIMESTAMP));
}

// Two counters feed the milestones: level_played counts each finished level, level_reached only
// the wins. Because the first level is lost, played stays one ahead, so the fifth level is win
// four and sends 5_level_played, and the sixth is win five and sends 5_level_reached.
TEST(DataManagerTest, MilestonesAreSentOnceToAttributionAndLoggedWithThePrefix) {
  ServicesFixture f;
  AttributionManager& attribution = *f.Root().attributionManager;
  const AnalyticsSdk& analytics = f.Root().GetAnalyticsSdk();
  struct Step {
    bool win;
    std::vector<std::string> sent;  // attribution events sent by this level
  };
  // One loss, then wins 1 to 6: the third win reaches 3, the fourth nothing, the fifth 5.
  const Step steps[] = {
      {false, {"1_level_played"}}, {true, {}}, {true, {}}, {true, {"3_level_reached"}}, {true, {"5_level_played"}},
      {true, {"5_level_reached"}}, {true, {}}};
  for (size_t i = 0; i < std::size(steps); ++i) {
    // The list of sent events only grows, so the entries past this size are the ones sent by this
    // level.
    const size_t before = attribution.SentEvents().size();
    f.Data().IncrementLevelPlayed(steps[i].win);
    const std::vector<std::string> sent(attribution.SentEvents().begin() + static_cast<long>(before),
                                        attribution.SentEvents().end());
    EXPECT_EQ(sent, steps[i].sent) << "level " << i + 1;
    for (const std::string& name : sent) EXPECT_EQ(analytics.Count("ql_" + name), 1) << name;
  }
  // Logged for each finished level, won or lost, so all seven count, whether or not they reached a
  // milestone.
  EXPECT_EQ(analytics.Count("ql_level_finished"), 7);
  EXPECT_EQ(f.Data().GetLevelPlayed(), 7);
  EXPECT_EQ(f.Data().GetLevelWon(), 6);
}

TEST(DataManagerTest, AMilestoneAlreadyReportedIsNeverSentAgain) {
  ServicesFixture f;
  f.Data().IncrementRewardedsNb();
  f.Data().IncrementRewardedsNb();
  // The next increment brings the counter from 1 to 2 a second time. The stored flag for the
  // event, not the counter, is what stops a second send.
  Store().SetInt("REWARDEDS_NB1", 1);  // a counter seen again, as after a restore
  f.Data().IncrementRewardedsNb();
  EXPECT_TRUE(f.Data().IsMmpEventSent("2_rewardeds_watched"));
  EXPECT_EQ(f.Root().attributionManager->SentEvents(), std::vector<std::string>{"2_rewardeds_watched"});
}

TEST(DataManagerTest, ARevenueMapThatIsNotValidJsonReadsAsEmptyWithALogLine) {
  // Three kinds of damage: text that is not JSON, JSON that is not an object, and an object whose
  // value is not a number.
  for (const char* stored : {"not json", "[1, 2]", "{\"INTERTestNetworkUS\": \"x\"}"}) {
    // A new fixture for each text, so that no stored value or log line from the case before can
    // make this one pass.
    ServicesFixture f;
    LogCapture log;
    Store().SetString("KESTRUM_REVENUE1", stored);
    EXPECT_TRUE(f.Data().GetKestrumRevenue().empty()) << stored;
    EXPECT_TRUE(log.Contains("KESTRUM_REVENUE1 does not hold a valid record")) << stored;
  }
}

TEST(DataManagerTest, TheAdServiceStartsFromAnEmptyMapWhenTheStoredOneIsDamaged) {
  ServicesFixture f({.config = {{"InterstitialInterval", 0}}});
  // The broken text, cut off after the colon, has to be in place before the ad service starts, as
  // this test is about what the service takes over at its start.
  f.Stop();
  KeyValueStore::Open(f.StoreFile())->SetString("KESTRUM_REVENUE1", "{\"broken\":");
  LogCapture log;
  f.Start();
  // The damaged record must not keep the ads from becoming ready; only the remembered revenues are
  // lost.
  ASSERT_TRUE(f.StepUntilAdsReady());
  EXPECT_TRUE(f.Ads().TooSmallRevenues().empty());
  EXPECT_TRUE(log.Contains("does not hold a valid record"));
}

}  // namespace
