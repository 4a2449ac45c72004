// The session record and the document it is sent as.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/QLDataManager.h"
#include "services/QLManager.h"
#include "services/Uuid.h"

using namespace straddle;
using namespace services_test;

namespace {

// Walks the object in its own order, so comparing the result with a written list checks the order
// too: a missing, extra or moved key fails the test.
std::vector<std::string> Keys(const OrderedJson& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

// The document the session would be sent as, now.
OrderedJson Document(AnalyticsManager& analytics) {
  OrderedJson document = analytics.GetAppData()->ToJson();
  return document;
}

TEST(SessionReportTest, ALostThenAWonLevelGiveTheirGamesAndCountsWithEveryKeyInOrder) {
  ServicesFixture f;
  f.Driver().Step();
  QLManager& root = f.Root();
  root.OnGameStarted(4);
  // The time stepped between a start and its finish is that game's playtime, so the two levels get
  // different lengths, 2 and 3 seconds, and a swapped or shared timer would show below.
  f.Driver().StepSeconds(2.0);
  root.OnGameFinished(false, 0.0f);
  root.OnGameStarted(5);
  f.Driver().StepSeconds(3.0);
  root.OnGameFinished(true, 0.0f);

  const OrderedJson document = Document(f.Analytics());
  EXPECT_EQ(Keys(document),
            (std::vector<std::string>{"device_key", "device_platform", "device_advertising_id", "device_model",
                                      "device_os_version", "device_memory_size", "device_processor_count",
                                      "device_processor_frequency", "device_processor_type", "game_key", "game_version",
                                      "game_ab_testing", "sdk_version", "session"}));
  const OrderedJson& session = document["session"];
  EXPECT_EQ(Keys(session), (std::vector<std::string>{"key",
                                                     "is_first",
                                                     "is_consent_flow_shown",
                                                     "consent_flow_status",
                                                     "nb_start",
                                                     "nb_win",
                                                     "nb_lose",
                                                     "playtime",
                                                     "time_load",
                                                     "time_no_ads",
                                                     "time_ads",
                                                     "fps",
                                                     "fps_no_ads",
                                                     "fps_ads",
                                                     "app_tracking_status",
                                                     "push_notif_status",
                                                     "tenjin",
                                                     "bundleID",
                                                     "mmp",
                                                     "mediation",
                                                     "installerName",
                                                     "events",
                                                     "games",
                                                     "inApps",
                                                     "ads_interstitial",
                                                     "ads_rewarded",
                                                     "ads_banner"}));
  // Counts games that have no result yet, not all games started. Both levels have ended, so it is
  // 0 here, while the pausing test below, which leaves one game open, sends 1.
  EXPECT_EQ(session["nb_start"], 0);
  EXPECT_EQ(session["nb_win"], 1);
  EXPECT_EQ(session["nb_lose"], 1);
  ASSERT_EQ(session["games"].size(), 2u);
  EXPECT_EQ(Keys(session["games"][0]), (std::vector<std::string>{"level", "score", "status", "playtime"}));
  EXPECT_EQ(session["games"][0]["level"], 4);
  EXPECT_EQ(session["games"][0]["status"], "LOSE");
  // Playtime is sent in whole milliseconds: 2.0 s gives 2000. The margin of 20 is a little more
  // than one frame, which takes about 16.7 ms at 60 frames a second.
  EXPECT_NEAR(session["games"][0]["playtime"].get<int>(), 2000, 20);
  EXPECT_EQ(session["games"][1]["level"], 5);
  EXPECT_EQ(session["games"][1]["status"], "WIN");
  EXPECT_NEAR(session["games"][1]["playtime"].get<int>(), 3000, 20);
  EXPECT_EQ(document["device_platform"], 2);
  EXPECT_EQ(document["sdk_version"], "1.45.0");
  EXPECT_EQ(document["game_key"], "straddle");
  EXPECT_TRUE(IsCanonicalUuid(session["key"]));
  EXPECT_EQ(session["mediation"], "TESTMEDIATION");
  // A value that is not known is sent as null under its key, and the key is not left out; the list
  // of session keys above includes this one.
  EXPECT_TRUE(session["push_notif_status"].is_null());
  EXPECT_TRUE(session["inApps"].empty());
}

// The root allows one open game at a time. A finish with none open does nothing, and a start while
// one is open neither replaces that game nor adds another.
TEST(SessionReportTest, TheRootIgnoresASecondStartAndAFinishWithoutAStart) {
  ServicesFixture f;
  f.Driver().Step();
  f.Root().OnGameFinished(true, 0.0f);
  f.Root().OnGameStarted(2);
  f.Root().OnGameStarted(3);
  const SessionData& session = f.Analytics().GetSession();
  ASSERT_EQ(session.games.size(), 1u);
  // Level 2 came first and stays; the start of level 3 was dropped.
  EXPECT_EQ(session.games[0]->level, 2);
  EXPECT_EQ(session.nb_win, 0);
  // The game count goes up at the accepted start, the levels played only at an accepted finish.
  // One start was taken and no finish, which gives 1 and 0.
  EXPECT_EQ(f.Data().GetPlayerGameCount(), 1);
  EXPECT_EQ(f.Data().GetLevelPlayed(), 0);
}

TEST(SessionReportTest, PausingDuringALevelSendsThatGameWithoutAStatusAndItsDurationSoFar) {
  ServicesFixture f;
  f.Driver().Step();
  f.Root().OnGameStarted(7);
  f.Driver().StepSeconds(1.5);
  SessionData* session = &f.Analytics().GetSession();
  // Copied now, because losing focus ends the session and there is then no record left to read the
  // key from.
  const std::string key = session->key;
  f.Driver().SendFocus(false);
  f.Driver().Step();
  // Losing focus closes the session and puts its report in the queue, so from here on the game can
  // be checked only through the report's text.
  EXPECT_FALSE(f.Analytics().HasSession());
  const auto& kept = f.Analytics().ReportQueue().Reports();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].key, key);
  const nlohmann::json sent = nlohmann::json::parse(kept[0].body)["session"];
  // The open game is counted as started, since it has neither a win nor a loss to be counted
  // under.
  EXPECT_EQ(sent["nb_start"], 1);
  ASSERT_EQ(sent["games"].size(), 1u);
  // A null status marks a game that was cut short; a finished one carries WIN or LOSE.
  EXPECT_TRUE(sent["games"][0]["status"].is_null());
  // 1.5 s is 1500 ms. The margin of 40 covers two frames of about 16.7 ms each.
  EXPECT_NEAR(sent["games"][0]["playtime"].get<int>(), 1500, 40);
  EXPECT_EQ(sent["is_first"], true);
}

// Two lifetimes are told apart here: games, events and result counts belong to one session, while
// the frame time and frame count run on across sessions for as long as the services do.
TEST(SessionReportTest, AfterAResumeTheNewSessionStartsEmptyWhileTheFrameSumsGoOn) {
  ServicesFixture f;
  f.Driver().Step();
  f.Root().OnGameStarted(1);
  f.Root().OnGameFinished(true, 0.0f);
  f.Analytics().AddEvent("x", 3);
  f.Driver().StepSeconds(2.0);
  // Held as a copy, so that it can still be compared after the first session is gone.
  const std::string first = f.Analytics().GetSession().key;
  f.Driver().SendFocus(false);
  f.Driver().StepSeconds(5.0);  // in the background: these frames count nowhere
  f.Driver().SendFocus(true);
  f.Driver().StepSeconds(2.0);
  // Asked for again after the resume, as this is a different record from the one whose key was
  // kept.
  SessionData& session = f.Analytics().GetSession();
  EXPECT_NE(session.key, first);
  EXPECT_TRUE(session.games.empty());
  EXPECT_TRUE(session.events.empty());
  EXPECT_EQ(session.nb_win + session.nb_lose + session.nb_start, 0);
  EXPECT_EQ(f.Analytics().GetFpsNoAds(), 60.0f);
  // Ends the second session by hand, so that its report is made without another loss of focus.
  f.Analytics().SessionEnd();
  // The report just made is the last in the queue; the one from the pause was put there earlier,
  // so front() could give the wrong session.
  const nlohmann::json sent = nlohmann::json::parse(f.Analytics().ReportQueue().Reports().back().body)["session"];
  // 2 s before the pause and 2 s after the resume make 4. Sums that restarted with the session
  // would give 2, and counting the background frames would give 9.
  EXPECT_EQ(sent["time_no_ads"], 4);
  EXPECT_EQ(sent["fps"], 60);
  // Still true for the second session of this run: a resume does not make the player a returning
  // one.
  EXPECT_EQ(sent["is_first"], true);
}

TEST(SessionReportTest, EventCountsAddUpPerKey) {
  ServicesFixture f;
  f.Driver().Step();
  AnalyticsManager& a = f.Analytics();
  a.InterstitialShow();
  a.InterstitialShow();
  // A numbered custom event is stored under "custom_event_" and its number, so this call and the
  // next one share a key: 1 + 2 = 3. Number 70 starts with the same digit but keeps its own count
  // of 5.
  a.AddCustomEvent(7, 1);
  a.AddEvent("custom_event_7", 2);
  a.AddCustomEvent(70, 5);
  const SessionData& s = a.GetSession();
  EXPECT_EQ(s.EventCount("interstitial_show"), 2);
  EXPECT_EQ(s.EventCount("custom_event_7"), 3);
  EXPECT_EQ(s.EventCount("custom_event_70"), 5);
  // Compared as text to fix the order as well: each key stays where it was first added, and later
  // additions only raise its number.
  EXPECT_EQ(s.ToJson()["events"].dump(), R"({"interstitial_show":2,"custom_event_7":3,"custom_event_70":5})");
}

TEST(SessionReportTest, FrameRatesAreZeroUntilAFrameIsCountedAndSplitByFullScreenAds) {
  ServicesFixture f({.config = {{"InterstitialInterval", 0}}});
  AnalyticsManager& a = f.Analytics();
  // No frame has been counted yet, so there is no time to divide by; the rates answer zero and not
  // NaN or infinity.
  EXPECT_EQ(a.GetFps(), 0.0f);
  EXPECT_EQ(a.GetFpsNoAds(), 0.0f);
  EXPECT_EQ(a.GetFpsAds(), 0.0f);
  ASSERT_TRUE(f.StepUntilAdsReady());
  f.Ads().ShowInterstitial(nullptr);
  ASSERT_TRUE(f.Ads().ShowInterstitial(nullptr));
  // Waits for both conditions: the ad must be gone, and its frames must have reached the ad sums.
  // The limit of 600 makes a stuck ad fail the test instead of hanging it.
  ASSERT_TRUE(f.Driver().StepUntil([&] { return !f.Ads().interstitialVisible() && a.GetFpsAds() > 0; }, 600));
  EXPECT_EQ(a.GetFpsAds(), 60.0f);
  EXPECT_EQ(a.GetFps(), 60.0f);
  a.SessionEnd();
  const nlohmann::json sent = nlohmann::json::parse(a.ReportQueue().Reports().back().body)["session"];
  EXPECT_EQ(sent["time_ads"], 1);  // the one-second test ad
  // ShowInterstitial was called twice, yet one show is counted and one ad record is sent below: a
  // call that puts no ad on screen leaves no trace here.
  EXPECT_EQ(sent["events"]["interstitial_show"], 1);
  ASSERT_EQ(sent["ads_interstitial"].size(), 1u);
  EXPECT_EQ(sent["ads_interstitial"][0]["country_code"], "US");
  EXPECT_EQ(sent["ads_interstitial"][0]["network_name"], "TestNetwork");
  // Compared as text because the written form matters: a float widened to double would print
  // further digits after 0.0005.
  EXPECT_EQ(sent["ads_interstitial"][0]["revenue"].dump(), "0.0005");
  EXPECT_EQ(sent["tenjin"]["is_init"], true);
  EXPECT_EQ(sent["time_load"], 0);
}

// A stored id that is not UTF-8 (a damaged or hand-edited save) would make
// the report's text unwritable: it reads as absent, and the session is still sent.
TEST(SessionReportTest, AStoredStringThatIsNotUtf8ReadsAsAbsentAndTheReportIsStillMade) {
  ServicesFixture f;
  // The services are stopped first, so that the damaged value is already in the store when they
  // start again and read it.
  f.Stop();
  // The trailing "1" is the version that stored keys carry. The literal is split after \xFF
  // because B is also a hex digit: written together, the compiler would read \xFFB as one escape.
  KeyValueStore::Open(f.StoreFile())
      ->SetString(std::string(QLDataManager::ADVERTISING_ID) + "1",
                  "A\xFF"
                  "B");
  // Set up before Start, so that a line logged while the services start is caught as well.
  LogCapture log;
  f.Start();
  f.Driver().Step();
  f.Root().OnGameStarted(2);
  f.Root().OnGameFinished(true, 0.0f);
  f.Analytics().SessionEnd();
  const auto& reports = f.Analytics().ReportQueue().Reports();
  ASSERT_EQ(reports.size(), 1u);
  // With exceptions turned off, text that cannot be parsed comes back as a discarded value, which
  // the next line turns into an ordinary test failure.
  const nlohmann::json sent = nlohmann::json::parse(reports.front().body, nullptr, false);
  ASSERT_FALSE(sent.is_discarded());
  // The same empty string that a fresh install gives, so a damaged id and a missing one look alike
  // in the report.
  EXPECT_EQ(sent["device_advertising_id"], "");
  EXPECT_EQ(log.Count("ADVERTISING_ID1"), 1);
}

}  // namespace
