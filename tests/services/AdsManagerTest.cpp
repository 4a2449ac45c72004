// The ad service over the test network: pacing, rewarded completions, the
// frozen game time, held-back revenue and the privacy button.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Widget.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/MediationSdk.h"
#include "services/QLDataManager.h"
#include "services/QLManager.h"
#include "services/SystemBrowser.h"
#include "services/TestAdScreen.h"

using namespace straddle;
using namespace services_test;

namespace {

// Runs the ad service in a ServicesFixture, steps frames until ads load, appear and close, and
// checks the completions, countdown, time scale and analytics that result. The first interstitial
// request only arms the service, so tests that need an interstitial on screen spend one request
// before the one they check. The two Watch helpers take an ad from request to close, while tests
// that look at the middle of an ad do those steps themselves. This limit of 1800 steps bounds the
// waits, so a stuck ad fails a test instead of hanging it.
constexpr int c_Frames = 60 * 30;

// Requests an interstitial and, when one is shown, steps until it has closed.
bool WatchInterstitial(ServicesFixture& f, int* done = nullptr) {
  // A refused request may still run its completion, as the arming one does, so a false result does
  // not mean that done is unchanged.
  if (!f.Ads().ShowInterstitial([done] {
        if (done) ++*done;
      }))
    return false;
  // Waiting for the ad to appear has to come first: before that it is not visible either, and the
  // wait for its end would succeed at once.
  EXPECT_TRUE(f.Driver().StepUntil([&] { return f.Ads().interstitialVisible(); }, c_Frames));
  EXPECT_TRUE(f.Driver().StepUntil([&] { return !f.Ads().interstitialVisible(); }, c_Frames));
  return true;
}

// Shows a rewarded ad and steps until it has closed; the completion's flag, or -1 if it never ran.
int WatchRewarded(ServicesFixture& f) {
  int result = -1;
  EXPECT_TRUE(f.Ads().ShowRewarded([&](bool watched) { result = watched ? 1 : 0; }));
  EXPECT_TRUE(f.Driver().StepUntil([&] { return f.Ads().rewardedVisible(); }, c_Frames));
  EXPECT_TRUE(f.Driver().StepUntil([&] { return !f.Ads().rewardedVisible(); }, c_Frames));
  return result;
}

// --- Interstitial pacing --------------------------------------------------------

TEST(AdsPacingTest, TheFirstRequestOnlyArmsTheServiceAndRunsItsCompletion) {
  // An interval of 0 rules out pacing as the reason for a refusal, which leaves only the arming
  // rule.
  ServicesFixture f({.config = {{"InterstitialInterval", 0}}});
  ASSERT_TRUE(f.StepUntilAdsReady());
  int done = 0;
  EXPECT_FALSE(f.Ads().IsInterstitial(false));
  EXPECT_FALSE(f.Ads().ShowInterstitial([&] { ++done; }));
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(WatchInterstitial(f, &done));
  // One completion came from the refused request and one from the ad that was shown.
  EXPECT_EQ(done, 2);
}

TEST(AdsPacingTest, NoInterstitialWithinTheIntervalOfInitialisationOrOfTheLastOne) {
  ServicesFixture f({.config = {{"InterstitialInterval", 30}}});
  ASSERT_TRUE(f.StepUntilAdsReady());
  f.Ads().ShowInterstitial(nullptr);  // arms
  // 29 seconds fall short of the interval of 30, and 1.5 more make 30.5. The refused request in
  // between must not restart the countdown, or the later one would be refused too.
  f.Driver().StepSeconds(29.0);
  EXPECT_FALSE(WatchInterstitial(f));
  f.Driver().StepSeconds(1.5);
  EXPECT_TRUE(WatchInterstitial(f));
  // The same steps again show that the ad just watched restarted the countdown.
  f.Driver().StepSeconds(29.0);
  EXPECT_FALSE(WatchInterstitial(f));
  f.Driver().StepSeconds(1.5);
  EXPECT_TRUE(WatchInterstitial(f));
}

TEST(AdsPacingTest, AnOverrideOfZeroLetsEveryRequestAfterTheFirstShowOne) {
  ServicesFixture f({.config = {{"InterstitialInterval", 30}}});
  f.Ads().delayInterstitialOverride = 0.0f;
  ASSERT_TRUE(f.StepUntilAdsReady());
  // The override removes the wait but not the arming, so the first request is still refused.
  EXPECT_FALSE(WatchInterstitial(f));
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(f.StepUntilAdsReady());
    // The refused request was number 1, so i = 0 is request 2.
    EXPECT_TRUE(WatchInterstitial(f)) << "request " << i + 2;
  }
}

TEST(AdsPacingTest, TheCountdownRunsInRealTimeWhileGameTimeIsFrozen) {
  ServicesFixture f({.config = {{"InterstitialInterval", 30}}});
  ASSERT_TRUE(f.StepUntilAdsReady());
  const float before = f.Ads().delayInterstitial();
  // With the scale at 0 game time stops, so only a countdown on real time can fall by the 10
  // seconds stepped below.
  Time::SetTimeScale(0.0f);
  f.Driver().StepSeconds(10.0);
  EXPECT_NEAR(f.Ads().delayInterstitial(), before - 10.0f, 0.1f);
}

// --- Rewarded -----------------------------------------------------------------

TEST(AdsRewardedTest, TheCompletionSaysWhetherTheAdWasWatchedToItsReward) {
  struct Case {
    const char* name;
    bool closeEarly;
    int expected;
  };
  for (const Case& c : {Case{"closed before the reward", true, 0}, Case{"watched to the end", false, 1}}) {
    ServicesFixture f;
    ASSERT_TRUE(f.StepUntilAdsReady());
    // Changed on the running SDK once an ad is ready; it takes effect when that ad is shown.
    f.Sdk().Settings().closeEarly = c.closeEarly;
    EXPECT_EQ(WatchRewarded(f), c.expected) << c.name;
  }
}

TEST(AdsRewardedTest, WithoutAReadyAdTheCompletionRunsAtOnceWithFalse) {
  // At a fill rate of 0 loads bring no ad, so the request finds none ready.
  ServicesFixture f({.settings = {{"test_ads", {{"fillRate", 0.0}}}}});
  f.Driver().StepSeconds(1.0);
  // A list instead of a flag, so that a completion that ran twice would show.
  std::vector<bool> results;
  EXPECT_FALSE(f.Ads().ShowRewarded([&](bool watched) { results.push_back(watched); }));
  EXPECT_EQ(results, std::vector<bool>{false});
}

TEST(AdsRewardedTest, ARequestWhileOneIsOnScreenLeavesThePendingCompletionInPlace) {
  ServicesFixture f;
  ASSERT_TRUE(f.StepUntilAdsReady());
  std::vector<std::string> calls;
  ASSERT_TRUE(f.Ads().ShowRewarded([&](bool w) { calls.push_back(std::string("first ") + (w ? "true" : "false")); }));
  ASSERT_TRUE(f.Driver().StepUntil([&] { return f.Ads().rewardedVisible(); }, c_Frames));
  EXPECT_FALSE(f.Ads().ShowRewarded([&](bool w) { calls.push_back(std::string("second ") + (w ? "true" : "false")); }));
  ASSERT_TRUE(f.Driver().StepUntil([&] { return !f.Ads().rewardedVisible(); }, c_Frames));
  // The second request is answered with false at once, while the first ad is still up; the first
  // completion follows when its ad ends.
  EXPECT_EQ(calls, (std::vector<std::string>{"second false", "first true"}));
}

TEST(AdsRewardedTest, TheResetRuleDecidesWhetherARewardedAdRestartsTheInterstitialCountdown) {
  struct Case {
    bool configured;
    BooleanOverride override;
    bool restarts;
  };
  // NoOverride follows the configured value, while True and False win over it in both directions.
  const Case cases[] = {{true, BooleanOverride::NoOverride, true}, {true, BooleanOverride::False, false},
                        {true, BooleanOverride::True, true},       {false, BooleanOverride::NoOverride, false},
                        {false, BooleanOverride::True, true},      {false, BooleanOverride::False, false}};
  for (const Case& c : cases) {
    ServicesFixture f({.config = {{"InterstitialInterval", 30}, {"rewardedResetDelay", c.configured}}});
    f.Ads().rewardedResetDelayOverride = c.override;
    ASSERT_TRUE(f.StepUntilAdsReady());
    // 31 seconds take the countdown of 30 to zero or below, so a restart can be told from time
    // left over.
    f.Driver().StepSeconds(31.0);
    ASSERT_LE(f.Ads().delayInterstitial(), 0.0f);
    WatchRewarded(f);
    // A restart puts the countdown back near 30, and 25 leaves room for time that passes before
    // the check. Without one it stays at or below zero.
    EXPECT_EQ(f.Ads().delayInterstitial() > 25.0f, c.restarts)
        << "configured " << c.configured << " override " << static_cast<int>(c.override);
  }
}

// --- Full-screen ads and game time ------------------------------------------------

TEST(AdsTimeTest, GameTimeStandsStillWhileAFullScreenAdIsUp) {
  ServicesFixture f({.config = {{"InterstitialInterval", 0}}});
  ASSERT_TRUE(f.StepUntilAdsReady());
  f.Ads().ShowInterstitial(nullptr);
  // The arming request shows nothing, so it must not freeze time.
  ASSERT_EQ(Time::TimeScale(), 1.0f);
  ASSERT_TRUE(f.Ads().ShowInterstitial(nullptr));
  ASSERT_TRUE(f.Driver().StepUntil([&] { return f.Ads().interstitialVisible(); }, c_Frames));
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_NE(f.Sdk().Screen(), nullptr);
  ASSERT_TRUE(f.Driver().StepUntil([&] { return !f.Ads().interstitialVisible(); }, c_Frames));
  EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST(AdsTimeTest, TheAdScreensCloseButtonEndsTheAdForAFinger) {
  ServicesFixture f({.settings = {{"test_ads", {{"watchToEnd", false}, {"adDuration", 0.5}}}}});
  ASSERT_TRUE(f.StepUntilAdsReady());
  int result = -1;
  f.Ads().ShowRewarded([&](bool w) { result = w; });
  ASSERT_TRUE(f.Driver().StepUntil([&] { return f.Ads().rewardedVisible(); }, c_Frames));
  // Well past the ad's 0.5 seconds, so the reward is earned and only the close button can end the
  // ad.
  f.Driver().StepSeconds(2.0);
  EXPECT_TRUE(f.Ads().rewardedVisible()) << "without watchToEnd the screen waits for the finger";
  // The tap point comes from the button's laid-out rectangle, so the test does not depend on the
  // screen's size or layout.
  const engine::Rect close = f.Sdk().Screen()->CloseButton()->GetGameObject().GetComponent<Widget>()->ScreenRect();
  f.Driver().Tap(close.Center());
  ASSERT_TRUE(f.Driver().StepUntil([&] { return !f.Ads().rewardedVisible(); }, c_Frames));
  EXPECT_EQ(result, 1);
}

// Settings from services.json are checked like authored fields: a value out
// of its range is said once and the default stays.
TEST(AdsSettingsTest, ASettingOutOfItsRangeIsRefusedAndTheOthersStillApply) {
  struct Case {
    const char* key;
    double value;
  };
  const Case cases[] = {{"adDuration", 1e308}, {"adDuration", 1e9},    {"adDuration", -1.0}, {"fillRate", 1.5},
                        {"loadLatency", 1e30}, {"bannerRefresh", 0.0}, {"adExpiry", -5.0},   {"revenue", 1e308},
                        {"revenue", -0.1},     {"consentGeography", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
    MediationSettings settings;
    const MediationSettings defaults;
    LogCapture log;
    // Each case pairs one bad value with a good networkName, to show that a refusal does not
    // discard the rest. The geography goes in as an integer, so that it is its range and not its
    // type that is refused.
    settings.Override({{c.key, c.key == std::string("consentGeography") ? nlohmann::json(static_cast<int>(c.value))
                                                                        : nlohmann::json(c.value)},
                       {"networkName", "Other"}});
    EXPECT_EQ(log.Count(std::string("field 'test_ads.") + c.key + "'"), 1);
    // The fields are compared with an untouched instance, so the test holds when the defaults
    // change.
    EXPECT_EQ(settings.adDuration, defaults.adDuration);
    EXPECT_EQ(settings.fillRate, defaults.fillRate);
    EXPECT_EQ(settings.loadLatency, defaults.loadLatency);
    EXPECT_EQ(settings.bannerRefresh, defaults.bannerRefresh);
    EXPECT_EQ(settings.adExpiry, defaults.adExpiry);
    EXPECT_EQ(settings.revenue, defaults.revenue);
    EXPECT_EQ(settings.consentGeography, defaults.consentGeography);
    EXPECT_EQ(settings.networkName, "Other");
  }
}

TEST(AdsTimeTest, AnAbsurdAdDurationInTheSettingsStillGivesAnAdThatEnds) {
  ServicesFixture f({.settings = {{"test_ads", {{"adDuration", 1e308}}}}});
  ASSERT_TRUE(f.StepUntilAdsReady());
  int result = -1;
  f.Ads().ShowRewarded([&](bool w) { result = w; });
  // The oversized duration is refused and the default stays, so the ad appears and ends within the
  // usual limit.
  ASSERT_TRUE(f.Driver().StepUntil([&] { return f.Ads().rewardedVisible(); }, c_Frames));
  ASSERT_TRUE(f.Driver().StepUntil([&] { return !f.Ads().rewardedVisible(); }, c_Frames));
  EXPECT_EQ(result, 1);
}

// --- Failures -------------------------------------------------------------------

TEST(AdsFailureTest, WithoutAnyAdUnitKeyEveryRequestIsAnsweredAsNoAd) {
  // Created before the fixture, so that messages logged while the services start are captured as
  // well.
  LogCapture log;
  ServicesFixture f({.config = {{"AndroidInterstitial", ""}, {"AndroidRewarded", ""}, {"AndroidBanner", ""}}});
  f.Driver().StepSeconds(1.0);
  EXPECT_TRUE(log.Contains("[Ads] not init"));
  EXPECT_EQ(f.Ads().Sdk(), nullptr);
  int interstitialDone = 0;
  // Starts as true, so that false afterwards proves the completion ran.
  bool rewarded = true;
  EXPECT_FALSE(f.Ads().ShowRewarded([&](bool w) { rewarded = w; }));
  EXPECT_FALSE(rewarded);
  EXPECT_FALSE(f.Ads().ShowInterstitial([&] { ++interstitialDone; }));
  EXPECT_FALSE(f.Ads().ShowInterstitial([&] { ++interstitialDone; }));
  EXPECT_EQ(interstitialDone, 2);
}

TEST(AdsFailureTest, BannerCallsBeforeTheBannerExistsOnlyWarn) {
  ServicesFixture f;
  LogCapture log;
  // No frame has been stepped yet, so the banner does not exist. The call must leave one warning,
  // and a missing banner counts as hidden.
  f.Ads().HideBanner(false);
  EXPECT_EQ(log.Count("[Ads] not init"), 1);
  EXPECT_TRUE(f.Ads().IsBannerHidden());
}

TEST(AdsFailureTest, FailedLoadsAreRetriedUntilAnAdComes) {
  ServicesFixture f({.settings = {{"test_ads", {{"fillRate", 0.0}}}}});
  f.Driver().StepSeconds(10.0);
  EXPECT_FALSE(f.Ads().IsRewardBasedVideo());
  // Ads become available without a new request from the test. The 2.5 seconds must cover both the
  // service's next retry and the load itself.
  f.Sdk().Settings().fillRate = 1.0f;
  f.Driver().StepSeconds(2.5);
  EXPECT_TRUE(f.Ads().IsRewardBasedVideo());
}

TEST(AdsFailureTest, AnAdThatCannotBeDisplayedDropsItsCompletionAndItsOverlay) {
  // A loaded ad expires after 0.5 seconds and its replacement takes 3 to load, so for about 0.5 to
  // 3.5 seconds nothing can be displayed. The 1 second delay and the checks 2 seconds after the
  // request both fall in that gap.
  ServicesFixture f(
      {.config = {{"InterstitialInterval", 0}}, .settings = {{"test_ads", {{"adExpiry", 0.5}, {"loadLatency", 3.0}}}}});
  ASSERT_TRUE(f.StepUntilAdsReady());
  f.Ads().ShowInterstitial(nullptr);
  int done = 0;
  // Shown after one second of game time, by when the loaded ad has expired
  // and the next one is still loading.
  ASSERT_TRUE(f.Ads().ShowInterstitial([&] { ++done; }, 1.0f));
  // The overlay is already up during the delay, so a failed display has to take it down again.
  EXPECT_TRUE(f.Ads().iInterstitial->GetGameObject().ActiveSelf());
  f.Driver().StepSeconds(2.0);
  EXPECT_FALSE(f.Ads().interstitialVisible());
  // The completion is dropped, not run: a caller cannot count on it once the request was accepted.
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(f.Ads().iInterstitial->GetGameObject().ActiveSelf());
}

TEST(AdsFailureTest, TheAccountKeyIsNeverLogged) {
  struct Case {
    std::string key;
    bool serves;
  };
  for (const Case& c : {Case{c_TestSdkKey, true}, Case{"short-secret-key", false}}) {
    // Capturing starts before the fixture exists, so the lines of the first start are searched for
    // the key too.
    LogCapture log;
    ServicesFixture f({.config = {{"activeLogs", 15}}, .settings = {{"sdk_key", c.key}}});
    EXPECT_EQ(f.StepUntilAdsReady(120), c.serves);
    if (c.serves) WatchRewarded(f);
    // The restart adds the lines of a shutdown and a second start to the search.
    f.Restart();
    for (const LogLine& line : log.Lines()) EXPECT_EQ(line.text.find(c.key), std::string::npos) << line.text;
    if (!c.serves) {
      EXPECT_TRUE(log.Contains("the account key is malformed"));
    }
  }
}

// --- Revenue ------------------------------------------------------------------

TEST(AdsRevenueTest, SmallImpressionsAreHeldBackUntilTheyAddUpAndReportedOnce) {
  // Three ads of 0.00004 add up to 0.00004, 0.00008 and 0.00012. The first two sums must be held
  // back and the third reported, so the limit has to lie above 0.00008 and not above 0.00012.
  ServicesFixture f({.config = {{"InterstitialInterval", 0}}, .settings = {{"test_ads", {{"revenue", 0.00004}}}}});
  ASSERT_TRUE(f.StepUntilAdsReady());
  f.Ads().ShowInterstitial(nullptr);
  const AnalyticsSdk& events = f.Root().GetAnalyticsSdk();
  const std::string key = "INTERTestNetworkUS";
  for (int shown = 1; shown <= 2; ++shown) {
    ASSERT_TRUE(f.StepUntilAdsReady());
    ASSERT_TRUE(WatchInterstitial(f));
    EXPECT_EQ(events.Count("ad_impression"), 0);
    EXPECT_NEAR(f.Data().GetKestrumRevenue().at(key), 0.00004 * shown, 1e-12);
  }
  ASSERT_TRUE(f.StepUntilAdsReady());
  ASSERT_TRUE(WatchInterstitial(f));
  ASSERT_EQ(events.Count("ad_impression"), 1);
  const AnalyticsEvent& e = *events.Last("ad_impression");
  std::vector<std::string> names;
  for (const auto& p : e.parameters) names.push_back(p.name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"}));
  // The indexes rely on the order of names checked above: 3 is ad_format, 4 is value and 5 is
  // currency.
  EXPECT_NEAR(std::get<double>(e.parameters[4].value), 0.00012, 1e-12);
  EXPECT_EQ(std::get<std::string>(e.parameters[3].value), "INTER");
  EXPECT_EQ(std::get<std::string>(e.parameters[5].value), "USD");
  // Both the service's sums and the stored ones must be empty after the report, or the same
  // revenue would be counted again.
  EXPECT_TRUE(f.Ads().TooSmallRevenues().empty());
  EXPECT_TRUE(f.Data().GetKestrumRevenue().empty());
  // The session lists all three ads, including the two whose revenue was held back.
  EXPECT_EQ(f.Analytics().GetSession().ads_interstitial.size(), 3u);
}

TEST(AdsRevenueTest, HeldBackRevenueSurvivesARestart) {
  // One ad of 0.00006 stays below the limit. Only with the sum kept over the restart does the
  // second reach 0.00012 and produce the single event.
  ServicesFixture f({.config = {{"InterstitialInterval", 0}}, .settings = {{"test_ads", {{"revenue", 0.00006}}}}});
  ASSERT_TRUE(f.StepUntilAdsReady());
  f.Ads().ShowInterstitial(nullptr);
  ASSERT_TRUE(WatchInterstitial(f));
  f.Restart();
  f.Ads().delayInterstitialOverride = 0.0f;
  ASSERT_TRUE(f.StepUntilAdsReady());
  // The service is new after the restart, so one request goes to arming again.
  f.Ads().ShowInterstitial(nullptr);
  ASSERT_TRUE(WatchInterstitial(f));
  ASSERT_EQ(f.Root().GetAnalyticsSdk().Count("ad_impression"), 1);
  EXPECT_NEAR(std::get<double>(f.Root().GetAnalyticsSdk().Last("ad_impression")->parameters[4].value), 0.00012, 1e-12);
}

// --- Privacy ------------------------------------------------------------------

class PrivacyTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Records the command instead of starting a browser; returning true reports a successful
    // launch.
    SystemBrowser::SetLauncher([this](const std::vector<std::string>& arguments) {
      m_Opened.push_back(arguments);
      return true;
    });
  }
  // The launcher captures this fixture, so it must be removed before the fixture is destroyed.
  void TearDown() override { SystemBrowser::SetLauncher(nullptr); }
  std::vector<std::vector<std::string>> m_Opened;
};

TEST_F(PrivacyTest, OutsideTheGdprRegionThePrivacyButtonOpensThePolicyInTheBrowser) {
  ServicesFixture f;
  ASSERT_TRUE(f.StepUntilAdsReady());
  f.Ads().DisplayGDPR();
  ASSERT_EQ(m_Opened.size(), 1u);
  // The address is an argument of its own next to the program name, not part of one command
  // string.
  EXPECT_EQ(m_Opened[0], (std::vector<std::string>{"xdg-open", "https://privacy.example.test/straddle"}));
  EXPECT_EQ(f.Sdk().ConsentDialogsShown(), 0);
}

TEST_F(PrivacyTest, InTheGdprRegionThePrivacyButtonShowsTheConsentDialog) {
  // This setting alone switches DisplayGDPR from the browser to the consent dialog; the test
  // checks that the browser stays closed.
  ServicesFixture f({.settings = {{"test_ads", {{"consentGeography", 1}}}}});
  ASSERT_TRUE(f.StepUntilAdsReady());
  f.Ads().DisplayGDPR();
  EXPECT_EQ(f.Sdk().ConsentDialogsShown(), 1);
  EXPECT_TRUE(m_Opened.empty());
}

TEST_F(PrivacyTest, OnlyHttpAndHttpsAddressesAreOpened) {
  LogCapture log;
  // Covers other schemes, text that looks like an option, a space or newline inside an address,
  // and a scheme with no host.
  for (const char* url : {"", "file:///etc/passwd", "javascript:alert(1)", "--help", "ftp://example.test/x",
                          "https://example.test/a b", "https://example.test/\n--x", "http://"})
    EXPECT_FALSE(SystemBrowser::Open(url)) << url;
  // Refused addresses must not reach the launcher at all.
  EXPECT_TRUE(m_Opened.empty());
  // The scheme is matched without regard to case.
  EXPECT_TRUE(SystemBrowser::Open("HTTPS://example.test/privacy?x=1"));
  EXPECT_EQ(m_Opened.size(), 1u);
}

}  // namespace
