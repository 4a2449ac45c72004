// Session reports on their way to the server: kept in the store until the
// server has taken them, resent with their own key, bounded, and end to end
// over two played levels with the development collector.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Collector.h"
#include "ServicesFixture.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "framework/FSMManager.h"
#include "framework/SaveManager.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/QLDataManager.h"
#include "services/QLManager.h"
#include "services/RequestManager.h"
#include "services/SessionReportStore.h"
#include "services/TrackerManager.h"

using namespace straddle;
using namespace services_test;

namespace {

// Frames until done holds, with real time between them for the network.
bool StepUntilReal(HeadlessDriver& driver, const std::function<bool()>& done, double seconds = 10.0) {
  // The limit is wall-clock time, not a number of frames, because a reply over the network does
  // not arrive faster when frames are stepped faster.
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (done()) return true;
    driver.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // One last look after the deadline, so a condition met by the final frame still counts.
  return done();
}

std::vector<std::string> ReceivedKeys(const Collector& collector) {
  std::vector<std::string> keys;
  for (const auto& report : collector.Reports()) keys.push_back(report["session"]["key"].get<std::string>());
  return keys;
}

// A free loopback port: taken by a collector, which is then stopped.
int FreePort(const testing_support::TempDir& dir) {
  // The probe is destroyed on return, after its port has been read. Tests use the number first as
  // an address where nobody answers and later as the port of their own collector.
  Collector probe(dir / "probe");
  return probe.Port();
}

// What the store keeps, as the next run would read it.
std::vector<SessionReportStore::Row> Stored(QLDataManager& data) { return SessionReportStore(data).Load().rows; }

// For tests that must write the address into the settings before a collector exists; where one is
// already running, its own BaseUrl() is used.
std::string BaseUrl(int port) { return "http://127.0.0.1:" + std::to_string(port) + "/api/v"; }

// Ends the current session with one game in it, the way going to the background does.
std::string EndASession(ServicesFixture& f, int level) {
  f.Root().OnGameStarted(level);
  f.Root().OnGameFinished(true, 0.0f);
  // Read before SessionEnd(), so this is the key of the session being ended and not of one that
  // may follow it.
  const std::string key = f.Analytics().GetSession().key;
  f.Analytics().SessionEnd();
  return key;
}

// Runs through one outage: the first post fails and the report stays both in the queue and in the
// store, then a collector appears on the same port and the retry delivers it. Afterwards queue and
// store must both be empty.
TEST(SessionDeliveryTest, AReportThatCannotBeSentIsKeptAndArrivesOnceWithItsKeyWhenTheServerIsBack) {
  testing_support::TempDir dir;
  const int port = FreePort(dir);
  ASSERT_GT(port, 0);
  ServicesFixture f({.settings = {{"api_base_url", BaseUrl(port)}}});
  f.Driver().Step();
  SessionReportQueue& queue = f.Analytics().ReportQueue();
  // Short waits, so that the retry falls well inside the ten seconds StepUntilReal allows.
  queue.SetRetryDelays(0.5, 1.0);
  const std::string key = EndASession(f, 3);
  ASSERT_TRUE(StepUntilReal(f.Driver(), [&] { return !queue.IsInFlight(); }));
  ASSERT_EQ(queue.Reports().size(), 1u);
  const std::vector<SessionReportStore::Row> kept = Stored(f.Data());
  ASSERT_EQ(kept.size(), 1u) << "kept in the store";
  EXPECT_EQ(kept[0].key, key);

  Collector collector(dir / "reports", port);
  ASSERT_TRUE(collector.IsRunning());
  // The collector can hold the report before the app has handled the answer. Waiting for the post
  // to finish as well makes the checks for an empty queue and store meaningful.
  ASSERT_TRUE(StepUntilReal(f.Driver(), [&] { return !collector.Reports().empty() && !queue.IsInFlight(); }));
  // Three more seconds of frames, longer than the longest retry wait of 1.0, give a repeated post
  // the chance to show up as a second key.
  f.Driver().StepSeconds(3.0);
  EXPECT_EQ(ReceivedKeys(collector), std::vector<std::string>{key});
  EXPECT_TRUE(queue.Reports().empty());
  EXPECT_TRUE(Stored(f.Data()).empty());
}

TEST(SessionDeliveryTest, AReportKeptAtQuitIsSentByTheNextRunWithItsOriginalKey) {
  testing_support::TempDir dir;
  const int port = FreePort(dir);
  ServicesFixture f({.settings = {{"api_base_url", BaseUrl(port)}}});
  f.Driver().Step();
  f.Root().OnGameStarted(2);
  const std::string key = f.Analytics().GetSession().key;
  f.Stop();  // quits: the session ends, its post fails, the report stays in the store

  // Started only after the quit, on the port the first run posted to, so the first run cannot have
  // delivered anything and the report must come out of the store.
  Collector collector(dir / "reports", port);
  f.Start();
  ASSERT_TRUE(StepUntilReal(f.Driver(), [&] { return !collector.Reports().empty(); }));
  f.Driver().StepSeconds(2.0);
  f.Stop();  // the second run's own session arrives at its quit
  const std::vector<std::string> keys = ReceivedKeys(collector);
  ASSERT_EQ(keys.size(), 2u);
  // The kept report arrives ahead of the second run's own, which is only made when that run quits.
  EXPECT_EQ(keys[0], key);
  EXPECT_NE(keys[1], key);
  const nlohmann::json first = collector.Reports()[0]["session"];
  // This game was started but never finished, and it shows in nb_start. The two finished games of
  // the end-to-end test leave that count at 0.
  EXPECT_EQ(first["nb_start"], 1);
  EXPECT_EQ(first["games"][0]["level"], 2);
}

TEST(SessionDeliveryTest, WithoutAnAddressNothingIsSentOrSaidAndReportsWaitForARunThatHasOne) {
  testing_support::TempDir dir;
  // Null removes the field from the default settings, so the file has no address at all, unlike
  // the dead address other tests rely on.
  ServicesFixture f({.settings = {{"api_base_url", nullptr}}});
  std::string key;
  {
    LogCapture log;
    f.Driver().Step();
    key = EndASession(f, 3);
    f.Driver().StepSeconds(1.0);
    f.Stop();  // the quit path tries to deliver what is kept
    EXPECT_EQ(log.Count(SessionReportQueue::c_LogTag), 0) << "no line about reports that cannot go anywhere";
    EXPECT_EQ(log.Count(RequestManager::c_LogTag), 0);
  }
  {
    LogCapture log;
    f.Start();
    f.Driver().Step();
    EXPECT_FALSE(f.Analytics().ReportQueue().IsInFlight());
    ASSERT_EQ(f.Analytics().ReportQueue().Reports().size(), 1u) << "kept across the restart";
    EXPECT_EQ(f.Analytics().ReportQueue().Reports().front().key, key);
    f.Stop();
  }

  Collector collector(dir / "reports");
  ASSERT_TRUE(collector.IsRunning());
  // The file is read back and one field is changed, so the other settings stay as the earlier runs
  // had them.
  nlohmann::json settings = nlohmann::json::parse(std::ifstream(f.Dir() / "config/straddle/services.json"));
  settings["api_base_url"] = collector.BaseUrl();
  f.WriteSettings(settings);
  f.Start();
  ASSERT_TRUE(StepUntilReal(f.Driver(), [&] { return !collector.Reports().empty(); }));
  EXPECT_EQ(ReceivedKeys(collector), std::vector<std::string>{key});
}

// A server error or 429 can pass, so the report stays for another try. 400 and 404 turn down the
// request itself, and the report is dropped instead of being resent.
TEST(SessionDeliveryTest, TheServersAnswerDecidesWhetherAReportIsKept) {
  struct Case {
    int status;
    bool kept;
  };
  for (const Case& c : {Case{500, true}, Case{503, true}, Case{429, true}, Case{400, false}, Case{404, false}}) {
    testing_support::TempDir dir;
    Collector collector(dir / "reports", 0, c.status);
    ServicesFixture f({.settings = {{"api_base_url", collector.BaseUrl()}}});
    f.Driver().Step();
    SessionReportQueue& queue = f.Analytics().ReportQueue();
    EndASession(f, 1);
    // EndASession has already put the post in flight, so this waits for the answer to be handled;
    // the queue size then shows the decision.
    ASSERT_TRUE(StepUntilReal(f.Driver(), [&] { return !queue.IsInFlight(); }));
    EXPECT_EQ(queue.Reports().size(), c.kept ? 1u : 0u) << "HTTP " << c.status;
  }
}

// With a first wait of 1 and a limit of 4, four failures in a row give 1, 2, 4 and again 4,
// because the doubled 8 is cut to the limit.
TEST(SessionDeliveryTest, FailedTriesBackOffDoublingUpToTheLimit) {
  ServicesFixture f;  // nothing listens at the configured address
  f.Driver().Step();
  SessionReportQueue& queue = f.Analytics().ReportQueue();
  queue.SetRetryDelays(1.0, 4.0);
  EndASession(f, 1);
  std::vector<int> waits;
  for (int i = 0; i < 4; ++i) {
    // The two waits together follow exactly one try: first until its post is under way, then until
    // it has failed and the next time is set.
    ASSERT_TRUE(StepUntilReal(f.Driver(), [&] { return queue.IsInFlight(); }));
    ASSERT_TRUE(StepUntilReal(f.Driver(), [&] { return !queue.IsInFlight(); }));
    // Adding 0.5 before the cut to int rounds to the nearest second. A little time has passed
    // since the failure, so a wait of 2 may read 1.98, which becomes 2.48 and then 2.
    waits.push_back(static_cast<int>(queue.NextTry() - Time::RealTimeExact() + 0.5));
  }
  EXPECT_EQ(waits, (std::vector<int>{1, 2, 4, 4}));
}

TEST(SessionDeliveryTest, TheKeptReportsStayWithinTheBoundOldestDroppedFirst) {
  ServicesFixture f;
  f.Driver().Step();
  SessionReportQueue& queue = f.Analytics().ReportQueue();
  // Three bodies of 300 KiB make 900 KiB and fit; a fourth would make 1200 KiB and does not. Five
  // reports therefore leave the last three.
  const std::string body(300 * 1024, 'x');
  LogCapture log;
  for (int i = 0; i < 5; ++i) queue.Add("report-" + std::to_string(i), body);
  ASSERT_EQ(queue.Reports().size(), 3u);
  EXPECT_EQ(queue.Reports().front().key, "report-2");
  EXPECT_EQ(queue.Reports().back().key, "report-4");
  EXPECT_LE(queue.Bytes(), SessionReportQueue::c_MaxBytes);
  // The fourth and the fifth Add each drop one report, so the message speaks of 1 and not of 2.
  EXPECT_TRUE(log.Contains("dropped the 1 oldest unsent session reports"));
  // The bound holds in the store too: the dropped reports must not return with the next run.
  const std::vector<SessionReportStore::Row> kept = Stored(f.Data());
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept.front().key, "report-2");
}

TEST(SessionDeliveryTest, AStoredQueueThatIsNotValidReadsAsEmptyWithALogLine) {
  // Three ways to be wrong: text that is not JSON, an object where a list belongs, and a list
  // whose record has fields of the wrong types.
  for (const char* stored : {"not json", "{\"key\": 1}", "[{\"key\": 3, \"body\": []}]"}) {
    ServicesFixture f;
    f.Stop();
    // Edited while the app is stopped, so the next Start() reads this text and no running app can
    // write over it.
    KeyValueStore::Open(f.StoreFile())->SetString("QL_PENDING_REPORTS1", stored);
    LogCapture log;
    f.Start();
    f.Driver().Step();
    EXPECT_TRUE(f.Analytics().ReportQueue().Reports().empty()) << stored;
    EXPECT_TRUE(log.Contains("kept session reports are not readable")) << stored;
  }
}

// The stored text of one report. The body is itself a string holding JSON, not a nested object.
std::string Record(const std::string& key) { return nlohmann::json{{"key", key}, {"body", "{}"}}.dump(); }

std::vector<std::string> QueuedKeys(ServicesFixture& f) {
  std::vector<std::string> keys;
  for (const auto& report : f.Analytics().ReportQueue().Reports()) keys.push_back(report.key);
  return keys;
}

// Earlier versions kept the queue as one list under one key: moved into rows
// on the first run, none lost, order kept, the list gone.
TEST(SessionDeliveryTest, AQueueKeptAsOneListIsMovedIntoRowsInOrder) {
  ServicesFixture f;
  f.Stop();
  // Gives [a, b, 7, c]. The 7 is no record: it is skipped and counted once in the log, while c
  // behind it keeps its place.
  const std::string list = std::string("[")
                               .append(Record("a"))
                               .append(",")
                               .append(Record("b"))
                               .append(", 7,")
                               .append(Record("c"))
                               .append("]");
  KeyValueStore::Open(f.StoreFile())->SetString("QL_PENDING_REPORTS1", list);
  LogCapture log;
  f.Start();
  f.Driver().Step();
  EXPECT_EQ(QueuedKeys(f), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(log.Contains("1 kept session reports are not readable"));
  EXPECT_FALSE(f.Data().HasKey(QLDataManager::PENDING_REPORTS));
  f.Stop();
  // Cleared so that the last check sees the second run alone: the bad entry was left behind in the
  // move and must not be reported again.
  log.Clear();
  f.Start();
  f.Driver().Step();
  // The second run reads the rows (the first run's own session was added behind them).
  const std::vector<std::string> keys = QueuedKeys(f);
  ASSERT_GE(keys.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 3), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_FALSE(log.Contains("not readable"));
}

// Rows and bounds as a damaged or hand-edited store may hold them.
TEST(SessionDeliveryTest, DamagedRowsAndBoundsLoseOnlyWhatTheyHeld) {
  struct Case {
    const char* name;
    // Bounds of the row numbers, with next one past the last row: first 0 and next 3 cover the
    // rows 0, 1 and 2.
    int first, next;
    std::vector<std::pair<int, std::string>> rows;
    std::vector<std::string> expected;
    bool warns;
  };
  const int c_Late = 2000000000;  // past half of int's range: renumbered from 0
  // A missing row inside the bounds is passed over silently, while an unreadable one is skipped
  // with a warning. Bounds that make no sense give an empty queue and a warning, even where a good
  // row exists, as with first -4 and a record in row 0.
  const std::vector<Case> cases = {
      {"a row that is not a record", 0, 3, {{0, Record("a")}, {1, "garbage"}, {2, Record("c")}}, {"a", "c"}, true},
      {"gaps between rows", 0, 9, {{2, Record("a")}, {7, Record("b")}}, {"a", "b"}, false},
      {"first after next", 5, 2, {{3, Record("a")}}, {}, true},
      {"a negative first", -4, 1, {{0, Record("a")}}, {}, true},
      {"numbers near their end",
       c_Late,
       c_Late + 2,
       {{c_Late, Record("a")}, {c_Late + 1, Record("b")}},
       {"a", "b"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServicesFixture f;
    f.Stop();
    {
      auto store = KeyValueStore::Open(f.StoreFile());
      store->SetInt("QL_REPORTS_FIRST1", c.first);
      store->SetInt("QL_REPORTS_NEXT1", c.next);
      // The row number sits inside the key: row 2 is stored as QL_REPORT_2_1.
      for (const auto& [row, text] : c.rows) store->SetString("QL_REPORT_" + std::to_string(row) + "_1", text);
    }
    LogCapture log;
    f.Start();
    f.Driver().Step();
    EXPECT_EQ(QueuedKeys(f), c.expected);
    EXPECT_EQ(log.Contains("kept session reports are not readable"), c.warns);
    // One more report goes behind them, and the next run reads the same order.
    f.Analytics().ReportQueue().Add("z", "{}");
    std::vector<std::string> expected = c.expected;
    expected.push_back("z");
    f.Restart();
    f.Driver().Step();
    const std::vector<std::string> keys = QueuedKeys(f);
    // Sessions ended by these runs may be queued behind "z", so only the leading keys are
    // compared.
    ASSERT_GE(keys.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + static_cast<long>(expected.size())), expected);
  }
}

// --- End to end -------------------------------------------------------------------

void RegisterGameScene(World& world) {
  world.RegisterScene("Game", [](World& w) {
    Template::BuildScene(w, "Scenes/Game");
    // Added only when the built scene has none, so the scene does not end up with two trackers.
    if (!w.FindObjectOfType<TrackerManager>()) w.CreateGameObject("TrackerManager")->AddComponent<TrackerManager>();
  });
  world.SetBuildOrder({"Game"});
}

// Plays one level without input: enters the game phase, lets ten frames run and ends the level
// with the given result.
void Play(ServicesFixture& f, GamePhase end) {
  FSMManager::Instance()->ChangePhase(GamePhase::GAME);
  f.Driver().Step(10);
  // The level may have ended by itself during the ten frames; its result is then left alone.
  if (FSMManager::Instance()->CurrentPhase() == GamePhase::GAME) FSMManager::Instance()->ChangePhase(end);
  f.Driver().Step(5);
}

TEST(SessionDeliveryTest, TwoLevelsPlayedHeadlessArriveAsOneSessionReport) {
  testing_support::TempDir dir;
  Collector collector(dir / "reports");
  ASSERT_TRUE(collector.IsRunning());
  // The real asset folder is needed because the test builds Scenes/Game from it. The shorter ad
  // changes adDuration only; the default latencies stay.
  ServicesFixture f(
      {.settings = {{"api_base_url", collector.BaseUrl()}, {"test_ads", {{"adDuration", 0.5}}}}, .realAssets = true});
  f.Ads().delayInterstitialOverride = 0.0f;
  // Stored before the scene loads. A lost level is played again, so both games of the report carry
  // level 4.
  App::Current().Store().SetInt(SaveManager::c_LevelSaveKey, 4);
  RegisterGameScene(f.Driver().GetWorld());
  ASSERT_TRUE(f.Driver().LoadScene("Game"));
  ASSERT_TRUE(f.StepUntilAdsReady());

  Play(f, GamePhase::FAILURE);
  f.Ads().ShowInterstitial(nullptr);  // the failure screen's request arms the service
  f.Driver().GetWorld().LoadScene("Game");
  f.Driver().Step(2);
  Play(f, GamePhase::SUCCESS);
  bool continued = false;
  ASSERT_TRUE(f.Ads().ShowInterstitial([&] { continued = true; }));
  // The callback runs when the ad is over, so the session is not ended while the ad is still
  // showing.
  ASSERT_TRUE(f.Driver().StepUntil([&] { return continued; }, 600));

  // Losing the focus stands for going to the background, which ends the session and posts its
  // report without quitting the app.
  f.Driver().SendFocus(false);
  ASSERT_TRUE(StepUntilReal(f.Driver(), [&] { return !collector.Reports().empty(); }));
  const std::vector<nlohmann::json> reports = collector.Reports();
  ASSERT_EQ(reports.size(), 1u);
  const nlohmann::json& session = reports[0]["session"];
  ASSERT_EQ(session["games"].size(), 2u);
  EXPECT_EQ(session["games"][0]["level"], 4);
  EXPECT_EQ(session["games"][0]["status"], "LOSE");
  EXPECT_EQ(session["games"][1]["level"], 4);
  EXPECT_EQ(session["games"][1]["status"], "WIN");
  EXPECT_EQ(session["nb_start"], 0);
  EXPECT_EQ(session["nb_win"], 1);
  EXPECT_EQ(session["nb_lose"], 1);
  // Two interstitials were requested but one was shown: the request after the lost level counts
  // nothing here.
  EXPECT_EQ(session["events"], (nlohmann::json{{"interstitial_show", 1}}));
  EXPECT_EQ(session["ads_interstitial"].size(), 1u);
  EXPECT_EQ(session["fps"], 60);
  EXPECT_EQ(reports[0]["game_key"], "straddle");
  EXPECT_EQ(reports[0]["device_key"], f.Root().qlConfig.deviceKey);
  // The totals kept by the data manager have to agree with the report: two games, one won, one
  // interstitial.
  EXPECT_EQ(f.Data().GetLevelPlayed(), 2);
  EXPECT_EQ(f.Data().GetLevelWon(), 1);
  EXPECT_EQ(f.Data().GetInterstitialsNb(), 1);
  EXPECT_EQ(f.Data().GetPlayerGameCount(), 2);
}

}  // namespace
