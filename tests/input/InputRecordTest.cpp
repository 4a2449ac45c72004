// The input recorder: what a recording holds, how it is stored and read
// back (and refused), when a replay feeds each event, and that a replayed
// run of the real game is the recorded run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/App.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Widget.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"
#include "framework/SaveManager.h"
#include "input/InputManager.h"
#include "input/InputRecordManager.h"
#include "input/InputRecordSave.h"
#include "player/Player.h"

using namespace straddle;

namespace straddle {
// Steps a headless driver frame by frame with a scripted pointer and compares what the recorder
// holds, stores and feeds back. The fixture listens to the touch hub and to phase changes: Frame
// steps and counts, Note stamps each touch event with that count, and Load hooks up the new hub
// after a scene load. A recording goes from the recorder's snapshot list through InputRecordSave
// into the key-value store as JSON, and Replay reads it back from there. The last test plays the
// real game scene twice, under ScriptedFinger and then under the replay, and compares the two
// runs.
void PrintTo(const InputSnapshot& snapshot, std::ostream* out) {
  *out << "{" << snapshot.m_TimeFrame << ", " << static_cast<int>(snapshot.m_TouchState) << ", ("
       << snapshot.m_TouchPosition.x << ", " << snapshot.m_TouchPosition.y << ")}";
}
}  // namespace straddle

namespace {

constexpr const char* c_Key = InputRecordSave::c_KeyInputSave;

// One touch event as a listener of the input manager saw it.
struct Seen {
  // The value of m_Frame while the step runs. Frame() raises it only afterwards, so the first step
  // counted is frame 0.
  int frame;
  ETouchState state;
  Vector2 position;
  // Positions are compared without tolerance, so a replay must bring back the very floats that
  // were recorded.
  bool operator==(const Seen& other) const {
    return frame == other.frame && state == other.state && position.x == other.position.x &&
           position.y == other.position.y;
  }
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// Seen. Without it a failed comparison prints the raw bytes.
void PrintTo(const Seen& seen, std::ostream* out) {
  *out << "{frame " << seen.frame << ", state " << static_cast<int>(seen.state) << ", (" << seen.position.x << ", "
       << seen.position.y << ")}";
}

// A scene of the phase machine, the touch hub and the recorder; loading it
// again keeps the recorder and brings a new touch hub.
class InputRecordTest : public ::testing::Test {
protected:
  InputRecordTest() {
    world().RegisterScene("Touch", [](World& world) {
      world.CreateGameObject("FSMManager")->AddComponent<FSMManager>();
      world.CreateGameObject("InputManager")->AddComponent<InputManager>();
      world.CreateGameObject("InputRecordManager")->AddComponent<InputRecordManager>();
    });
    // The event is static and outlives the fixture, which is why the destructor has to take this
    // listener out again. Otherwise the next test's phase changes would call into a destroyed
    // object.
    FSMManager::onGamePhaseChanged.Add(this, [this](GamePhase, GamePhase newValue) { m_Phases.push_back(newValue); });
    Load();
  }
  ~InputRecordTest() override { FSMManager::onGamePhaseChanged.Remove(this); }

  // Holds the fatal assertion that a constructor can't contain, since ASSERT macros need a
  // function returning void. A test that calls this again keeps its m_Seen and m_Frame: the step
  // made here is not counted in m_Frame.
  void Load() {
    ASSERT_TRUE(m_Driver.LoadScene("Touch"));
    InputManager* input = InputManager::Instance();
    // The listeners belong to the hub instance, and a load replaces the hub, so they are added
    // again after each load. Doing it before the first step means no touch event of the new hub is
    // missed.
    input->OnTouchDown.Add(this, [this] { Note(ETouchState::TouchDown); });
    input->OnTouch.Add(this, [this] { Note(ETouchState::Touch); });
    input->OnTouchUp.Add(this, [this] { Note(ETouchState::TouchUp); });
    m_Driver.Step();  // first-run steps: MAIN_MENU
    // Drops the phase changes caused by loading, so that a test's expected list starts with what
    // the test itself sets off.
    m_Phases.clear();
  }
  void Note(ETouchState state) {
    const Vector3 position = InputManager::Instance()->touchPosition();
    // touchPosition() is read inside the event, while the hub still holds the position that
    // belongs to it.
    m_Seen.push_back({m_Frame, state, Vector2(position.x, position.y)});
  }
  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) {
      m_Driver.Step();
      ++m_Frame;
    }
  }

  World& world() { return m_Driver.GetWorld(); }
  KeyValueStore& store() { return m_Driver.GetApp().Store(); }
  InputRecordManager& recorder() { return *InputRecordManager::Instance(); }
  InputManager& input() { return *InputManager::Instance(); }
  static float Dt() { return 1.0f / 60.0f; }
  // The recorder's clock after frames frames: the same float sums it makes.
  static float ClockAfter(int frames) {
    // Adds step by step on purpose: in float arithmetic i additions of 1/60 can differ in the last
    // bits from i * Dt(), and the expected times are compared with sums built the same way.
    float time = 0.0f;
    for (int i = 0; i < frames; ++i) time += Dt();
    return time;
  }

  HeadlessDriver m_Driver{HeadlessOptions{.loadBuildScenes = false}};
  std::vector<GamePhase> m_Phases;
  std::vector<Seen> m_Seen;
  int m_Frame = 0;  // frames stepped through Frame()
};

// --- Recording ----------------------------------------------------------------

TEST_F(InputRecordTest, APressThreeHeldFramesAndAReleaseRecordSixEventsWithTimesAndPositions) {
  recorder().StartRecord();
  EXPECT_EQ(m_Phases, std::vector<GamePhase>{GamePhase::GAME});
  EXPECT_EQ(recorder().m_RecordState, ERecordState::RECORD);

  Frame(2);  // two frames without a touch: the clock runs
  m_Driver.PointerDown({500, 400});
  Frame();
  m_Driver.PointerMove({520, 410});
  Frame();
  Frame();
  m_Driver.PointerMove({560, 430});
  Frame();
  m_Driver.PointerUp({580, 440});
  Frame();

  using S = ETouchState;
  // An event carries the clock from before its own frame is added: after two idle frames the press
  // has ClockAfter(2), about 0.033 s. A press gives two events in its frame, TouchDown and then
  // Touch, with the same time. A held finger that doesn't move still gives one Touch per frame, as
  // at ClockAfter(4). So one press, four Touch events and one release make six.
  const std::vector<InputSnapshot> expected = {
      {ClockAfter(2), S::TouchDown, {500, 400}}, {ClockAfter(2), S::Touch, {500, 400}},
      {ClockAfter(3), S::Touch, {520, 410}},     {ClockAfter(4), S::Touch, {520, 410}},
      {ClockAfter(5), S::Touch, {560, 430}},     {ClockAfter(6), S::TouchUp, {580, 440}},
  };
  EXPECT_EQ(recorder().m_InputSnapshots, expected);
}

TEST_F(InputRecordTest, HoldsAndReleasesBeforeTheFirstRecordedPressAreDropped) {
  m_Driver.PointerDown({500, 400});
  Frame();
  // Recording starts while the finger is already down. The Touch and TouchUp events that follow
  // have no TouchDown before them in the list, and a replay of them would begin in the middle of a
  // gesture.
  recorder().StartRecord();
  Frame(2);  // held
  m_Driver.PointerUp({500, 400});
  Frame();
  EXPECT_TRUE(recorder().m_InputSnapshots.empty());

  m_Driver.PointerDown({300, 300});
  Frame();
  // Two events from one frame: the press and the hold that comes with it. The assertion is fatal
  // because the next line indexes into the list.
  ASSERT_EQ(recorder().m_InputSnapshots.size(), 2u);
  EXPECT_EQ(recorder().m_InputSnapshots[0].m_TouchState, ETouchState::TouchDown);
}

TEST_F(InputRecordTest, NothingIsRecordedUnlessRecording) {
  m_Driver.Drag({100, 500}, {300, 500}, 3);
  EXPECT_TRUE(recorder().m_InputSnapshots.empty());
  recorder().StartRecord();
  m_Driver.Drag({100, 500}, {300, 500}, 3);
  // Stop leaves the list in memory, so the check after the third drag compares sizes and doesn't
  // expect an empty list.
  const size_t recorded = recorder().m_InputSnapshots.size();
  recorder().Stop();
  m_Driver.Drag({100, 500}, {300, 500}, 3);
  EXPECT_EQ(recorder().m_InputSnapshots.size(), recorded);
}

// --- Storing and reading back -------------------------------------------------

TEST_F(InputRecordTest, StopStoresTheRecordingInItsJsonFormAndItReadsBackTheSame) {
  EXPECT_FALSE(InputRecordSave::HasReplay());
  recorder().StartRecord();
  // Quarters and halves have exact binary forms, so the floats equal the double literals in the
  // JSON comparison below. Other fractions could differ once widened from float to double.
  m_Driver.Drag({200.25f, 700.5f}, {640.75f, 720.0f}, 7);
  recorder().Stop();
  EXPECT_EQ(recorder().m_RecordState, ERecordState::NONE);

  ASSERT_TRUE(InputRecordSave::HasReplay());
  // Reads the raw stored text with the JSON library instead of GetReplay, so the stored form is
  // checked apart from the project's own reader. A writer and reader sharing the same mistake
  // would still agree with each other.
  const nlohmann::json stored = nlohmann::json::parse(store().GetString(c_Key));
  ASSERT_EQ(stored.size(), 1u);
  const nlohmann::json& first = stored.at("m_InputSnapShots").at(0);
  // The drag begins right after StartRecord, before any frame has run, hence time 0.0. The touch
  // state is stored as its integer value, 0 for TouchDown.
  EXPECT_EQ(first, (nlohmann::json{
                       {"m_TimeFrame", 0.0}, {"m_TouchState", 0}, {"m_TouchPosition", {{"x", 200.25}, {"y", 700.5}}}}));
  EXPECT_EQ(InputRecordSave::GetReplay(), recorder().m_InputSnapshots);
  EXPECT_EQ(recorder().m_InputSnapshots.size(), 10u);  // down and held, seven held, up
}

TEST_F(InputRecordTest, StoppingAnEmptyRecordingStoresAnEmptyList) {
  recorder().StartRecord();
  Frame(3);
  recorder().Stop();
  // A recording without events still counts as stored: HasReplay tells a missing key from an empty
  // list.
  ASSERT_TRUE(InputRecordSave::HasReplay());
  EXPECT_EQ(nlohmann::json::parse(store().GetString(c_Key)),
            (nlohmann::json{{"m_InputSnapShots", nlohmann::json::array()}}));
}

// The second recording follows the first on one clock, so what is stored
// can be replayed in order (restarting at 0 would stack it on the first).
TEST_F(InputRecordTest, ASecondRecordingIsAppendedAndStoredAfterTheFirst) {
  recorder().StartRecord();
  m_Driver.Tap({100, 100});
  Frame(10);
  recorder().Stop();
  // A copy, because the second recording appends to the recorder's own list and would change what
  // is compared below.
  const std::vector<InputSnapshot> first = recorder().m_InputSnapshots;
  ASSERT_EQ(first.size(), 3u);

  recorder().StartRecord();
  Frame(4);
  m_Driver.Tap({900, 900});
  recorder().Stop();

  const std::vector<InputSnapshot> stored = InputRecordSave::GetReplay();
  ASSERT_EQ(stored.size(), 6u);
  EXPECT_EQ(std::vector<InputSnapshot>(stored.begin(), stored.begin() + 3), first);
  EXPECT_EQ(stored[3].m_TouchPosition.x, 900.0f);
  // The order matters for reading back too: a list in which a time is smaller than the one before
  // it is refused, as the corrupt case "time going back" shows.
  EXPECT_GT(stored[3].m_TimeFrame, first.back().m_TimeFrame);
}

// --- Replay ---------------------------------------------------------------------

TEST_F(InputRecordTest, AReplayFeedsEachEventInTheFirstFrameWhoseEndPassesItsTime) {
  using S = ETouchState;
  // Times between frame boundaries (1/60 s): frames 6, 6, 12 and 15.
  InputRecordSave::SaveReplay({{{0.105f, S::TouchDown, {10, 20}},
                                {0.105f, S::Touch, {10, 20}},
                                {0.205f, S::Touch, {30, 40}},
                                {0.26f, S::TouchUp, {50, 60}}}});
  // With the clock at 0 when the replay starts, frame 5 ends at 6/60 = 0.1, short of 0.105, and
  // frame 6 ends at 7/60, about 0.117, so both events of that time come in frame 6. In the same
  // way 0.205 falls to frame 12, which ends at about 0.217, and 0.26 to frame 15, which ends at
  // about 0.267.
  recorder().Replay();
  EXPECT_EQ(m_Phases, std::vector<GamePhase>{GamePhase::GAME});
  EXPECT_EQ(recorder().m_RecordState, ERecordState::REPLAY);
  EXPECT_FALSE(input().m_InputEnabled);

  // Runs frames 0 to 14. The release is due in frame 15, so the hub still counts as touched here.
  Frame(15);
  EXPECT_TRUE(input().m_IsTouching);
  EXPECT_EQ(input().touchPosition().x, 50.0f);  // waiting: it already shows the next event's position
  Frame();
  EXPECT_EQ(
      m_Seen,
      (std::vector<Seen>{
          {6, S::TouchDown, {10, 20}}, {6, S::Touch, {10, 20}}, {12, S::Touch, {30, 40}}, {15, S::TouchUp, {50, 60}}}));
  EXPECT_FALSE(input().m_IsTouching);
  // The frame that feeds the last event also ends the replay and gives input back; no extra frame
  // is needed.
  EXPECT_EQ(recorder().m_RecordState, ERecordState::NONE);
  EXPECT_TRUE(input().m_InputEnabled);
}

TEST_F(InputRecordTest, AReplayedRecordingGivesTheListenersTheRecordedFrames) {
  recorder().StartRecord();
  Frame(3);
  m_Driver.PointerDown({100, 500});
  // Each move is made after a step and so takes effect in the next one. The positions change in
  // every frame, which lets a replay that is off by a single frame show up in the comparison.
  for (int i = 1; i <= 5; ++i) {
    Frame();
    m_Driver.PointerMove({100.0f + 37.5f * static_cast<float>(i), 500.0f - 3.0f * static_cast<float>(i)});
  }
  Frame();
  m_Driver.PointerUp({400, 480});
  Frame();
  recorder().Stop();
  const std::vector<Seen> recorded = m_Seen;

  m_Seen.clear();
  // Recording started at frame 0, so the count goes back to 0 for the replay and the frame numbers
  // of both lists can be compared directly.
  m_Frame = 0;
  // Recorded times lie exactly on frame boundaries: the press of frame 3 carries ClockAfter(3),
  // which is also the end of frame 2. The replay must therefore wait until a frame's end is
  // strictly later than the event's time, or the whole run would come one frame early.
  recorder().Replay();
  // Longer than the 10 recorded frames, so surplus events after the end would show up in m_Seen.
  Frame(20);
  EXPECT_EQ(m_Seen, recorded);
  // Replaying reads through the list without using it up.
  EXPECT_FALSE(recorder().m_InputSnapshots.empty());
}

TEST_F(InputRecordTest, ReplayingWithNothingStoredEndsInItsFirstFrameWithInputBack) {
  // Even without a recording the phase goes to GAME, and the replay ends in the next step, not
  // inside this call.
  recorder().Replay();
  EXPECT_EQ(m_Phases, std::vector<GamePhase>{GamePhase::GAME});
  Frame();
  EXPECT_EQ(recorder().m_RecordState, ERecordState::NONE);
  EXPECT_TRUE(input().m_InputEnabled);
  EXPECT_TRUE(m_Seen.empty());
}

// The real finger takes no part in a replay: the hub does not read it, and
// a replayed press is not swallowed because the real pointer happens to rest
// on a button. Once the replay is over, the finger works again.
TEST_F(InputRecordTest, RealTouchesDuringAReplayChangeNothing) {
  GameObject* canvas = world().CreateGameObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* object = world().CreateGameObject("Button", &canvas->GetTransform());
  Widget* widget = object->AddComponent<Widget>();
  widget->SetAnchors({0, 0}, {0, 0});
  widget->SetAnchoredPosition({100, 100});
  widget->SetSizeDelta({200, 200});
  object->AddComponent<Image>();
  object->AddComponent<Button>();

  using S = ETouchState;
  // The press at 0.04 s is due in frame 2, which ends at 0.05, and the release at 0.14 s in frame
  // 8, which ends at 0.15. Both positions lie away from the button and from the real finger's, so
  // the position in m_Seen tells which of the two was heard.
  InputRecordSave::SaveReplay(
      {{{0.04f, S::TouchDown, {540, 900}}, {0.04f, S::Touch, {540, 900}}, {0.14f, S::TouchUp, {600, 900}}}});
  recorder().Replay();
  m_Driver.PointerDown({100, 100});  // the real finger, on the button
  Frame(5);
  m_Driver.PointerMove({800, 1500});
  Frame(3);
  // The real finger is lifted before frame 8, the one that ends the replay. It is up when the hub
  // takes over the pointer again, so no leftover press follows in frames 9 and 10.
  m_Driver.PointerUp({800, 1500});
  Frame(3);
  EXPECT_EQ(m_Seen,
            (std::vector<Seen>{{2, S::TouchDown, {540, 900}}, {2, S::Touch, {540, 900}}, {8, S::TouchUp, {600, 900}}}));
  EXPECT_EQ(recorder().m_RecordState, ERecordState::NONE);

  m_Seen.clear();
  m_Driver.PointerDown({700, 700});
  Frame();
  // Frame() has already raised the count after its step, so the events carry m_Frame - 1.
  EXPECT_EQ(m_Seen, (std::vector<Seen>{{m_Frame - 1, S::TouchDown, {700, 700}}, {m_Frame - 1, S::Touch, {700, 700}}}));
}

// --- Scene loads --------------------------------------------------------------

TEST_F(InputRecordTest, TheRecorderOutlivesLoadsAsTheOnlyOneAndFollowsTheNewTouchHub) {
  LogCapture log;
  // Kept as a plain pointer to compare identity: after the loads, Instance() must still return
  // this very object.
  InputRecordManager* first = &recorder();
  recorder().StartRecord();
  m_Driver.Tap({100, 100});
  ASSERT_EQ(first->m_InputSnapshots.size(), 3u);

  // Two loads, each of which creates another recorder from the scene's registration. The newcomer
  // has to give way without the duplicate warning, and the survivor has to keep its state and its
  // list.
  Load();
  Load();
  EXPECT_EQ(world().CountObjectsOfType<InputRecordManager>(), 1);
  EXPECT_EQ(InputRecordManager::Instance(), first);
  EXPECT_FALSE(log.Contains("more than one manager"));
  EXPECT_EQ(first->m_RecordState, ERecordState::RECORD);
  // The recorder must drop the hub of the old scene and hold the new one, or the tap below would
  // not reach the list.
  EXPECT_EQ(first->m_InputManager.Get(), &input());

  m_Driver.Tap({200, 200});
  EXPECT_EQ(first->m_InputSnapshots.size(), 6u);  // kept, and the new hub's touches added
}

TEST_F(InputRecordTest, AReplayGoesOnAcrossALoadAndKeepsTheNewHubFromReadingThePointer) {
  using S = ETouchState;
  InputRecordSave::SaveReplay({{{0.02f, S::TouchDown, {1, 1}}, {1.0f, S::TouchUp, {2, 2}}}});
  recorder().Replay();
  Frame(5);
  Load();
  // The new hub was created after the replay began, so its input has to be switched off again for
  // it; the setting made on the old hub is gone with that hub.
  EXPECT_FALSE(input().m_InputEnabled);
  m_Driver.PointerDown({540, 900});  // real: not seen
  // 5 frames before the load and 60 after it make 65/60, about 1.08 s, which is past the release
  // at 1.0 s.
  Frame(60);
  EXPECT_EQ(m_Seen.size(), 2u);
  EXPECT_EQ(m_Seen.back().state, S::TouchUp);
  EXPECT_TRUE(input().m_InputEnabled);
}

// --- Refused stored values ------------------------------------------------------

struct CorruptCase {
  const char* name;
  std::string text;
};

std::string Snapshots(const std::string& entries) { return R"({"m_InputSnapShots": [)" + entries + "]}"; }
// Takes pieces of raw JSON text, not values, so a case can put a string, null or an out-of-range
// number where a number belongs.
std::string Snapshot(const std::string& time, const std::string& state, const std::string& position) {
  return R"({"m_TimeFrame": )" + time + R"(, "m_TouchState": )" + state + R"(, "m_TouchPosition": )" + position + "}";
}
// A valid position, used so that a case is wrong in one place only and its refusal can't come from
// somewhere else.
const std::string c_Pos = R"({"x": 10, "y": 20})";

std::vector<CorruptCase> CorruptCases() {
  const std::string good = Snapshot("0", "0", c_Pos);
  // The brackets are balanced, so only the depth is extreme. A reader that calls itself for each
  // level could run out of stack here.
  std::string deep(100000, '[');
  deep += std::string(100000, ']');
  std::string many;
  // The <= makes one entry more than the limit. Each entry is valid by itself, and equal times are
  // allowed, so the count is what is wrong.
  for (size_t i = 0; i <= InputRecordSave::c_MaxSnapshots; ++i)
    many.append(i ? "," : "").append(Snapshot("0", "1", c_Pos));
  return {
      {"not JSON", "{\"m_InputSnapShots\": ["},
      {"trailing text", Snapshots(good) + " x"},
      {"an array root", "[" + good + "]"},
      {"a number root", "42"},
      {"no list", "{}"},
      {"an unknown key at the root", R"({"m_InputSnapShots": [], "extra": 1})"},
      {"the list twice", R"({"m_InputSnapShots": [], "m_InputSnapShots": []})"},
      {"the list an object", R"({"m_InputSnapShots": {}})"},
      {"the list null", R"({"m_InputSnapShots": null})"},
      {"an entry a number", Snapshots("1")},
      {"an entry an array", Snapshots("[]")},
      {"time missing", Snapshots(R"({"m_TouchState": 0, "m_TouchPosition": {"x": 1, "y": 2}})")},
      {"time text", Snapshots(Snapshot("\"0.5\"", "0", c_Pos))},
      {"time null", Snapshots(Snapshot("null", "0", c_Pos))},
      {"time negative", Snapshots(Snapshot("-0.5", "0", c_Pos))},
      {"time overflowing", Snapshots(Snapshot("1e999", "0", c_Pos))},
      {"time a day and more", Snapshots(Snapshot("86401", "0", c_Pos))},
      {"time going back", Snapshots(Snapshot("0.5", "0", c_Pos) + "," + Snapshot("0.25", "2", c_Pos))},
      {"state missing", Snapshots(R"({"m_TimeFrame": 0, "m_TouchPosition": {"x": 1, "y": 2}})")},
      {"state 3", Snapshots(Snapshot("0", "3", c_Pos))},
      {"state -1", Snapshots(Snapshot("0", "-1", c_Pos))},
      {"state fractional", Snapshots(Snapshot("0", "1.5", c_Pos))},
      {"state a flag", Snapshots(Snapshot("0", "true", c_Pos))},
      {"state text", Snapshots(Snapshot("0", "\"1\"", c_Pos))},
      {"state huge", Snapshots(Snapshot("0", "18446744073709551615", c_Pos))},
      {"position missing", Snapshots(R"({"m_TimeFrame": 0, "m_TouchState": 0})")},
      {"position an array", Snapshots(Snapshot("0", "0", "[1, 2]"))},
      {"position without y", Snapshots(Snapshot("0", "0", R"({"x": 1})"))},
      {"position x text", Snapshots(Snapshot("0", "0", R"({"x": "1", "y": 2})"))},
      {"position absurd", Snapshots(Snapshot("0", "0", R"({"x": 1e9, "y": 2})"))},
      {"position with a z", Snapshots(Snapshot("0", "0", R"({"x": 1, "y": 2, "z": 3})"))},
      {"a key twice",
       Snapshots(R"({"m_TimeFrame": 0, "m_TimeFrame": 1, "m_TouchState": 0, "m_TouchPosition": {"x": 1, "y": 2}})")},
      {"an unknown key",
       Snapshots(
           R"({"m_TimeFrame": 0, "m_TouchState": 0, "m_TouchPosition": {"x": 1, "y": 2}, "m_Extra": {"a": [1]}})")},
      {"nested a hundred thousand deep", deep},
      {"too many events", Snapshots(many)},
      {"too long a text", std::string(InputRecordSave::c_MaxTextLength + 1, ' ')},
  };
}

TEST_F(InputRecordTest, CorruptStoredRecordingsAreRefusedWithOneLineAndNothingIsReplayed) {
  for (const CorruptCase& corrupt : CorruptCases()) {
    SCOPED_TRACE(corrupt.name);
    store().SetString(c_Key, corrupt.text);
    m_Seen.clear();
    // Created anew in each round, so the counts below cover this case alone.
    LogCapture log;
    recorder().Replay();
    EXPECT_EQ(log.Count("Input replay refused"), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
    // Refusal is all or nothing: "time going back" starts with a good entry, and that one isn't
    // kept either.
    EXPECT_TRUE(recorder().m_InputSnapshots.empty());
    // A refused replay behaves like one with nothing stored: it is over after one frame, and the
    // recorder is ready for the next case.
    Frame();
    EXPECT_TRUE(m_Seen.empty());
    EXPECT_EQ(recorder().m_RecordState, ERecordState::NONE);
    EXPECT_TRUE(input().m_InputEnabled);
  }
}

TEST_F(InputRecordTest, AStoredValueThatIsNotTextIsRefused) {
  store().SetInt(c_Key, 7);
  LogCapture log;
  EXPECT_TRUE(InputRecordSave::GetReplay().empty());
  EXPECT_EQ(log.Count("Input replay refused"), 1);
}

TEST(InputRecordSaveTest, AcceptedStoredTexts) {
  struct Case {
    const char* name;
    std::string text;
    size_t events;
  };
  const Case cases[] = {
      {"empty text: an empty recording", "", 0},
      {"an empty list", Snapshots(""), 0},
      {"a frame's events share a time", Snapshots(Snapshot("0.5", "0", c_Pos) + "," + Snapshot("0.5", "1", c_Pos)), 2},
      {"integers, any key order, spaces",
       "\n { \"m_InputSnapShots\" : [ {\"m_TouchPosition\": {\"y\": -3, \"x\": 2}, "
       "\"m_TouchState\": 2, \"m_TimeFrame\": 1} ] } ",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto snapshots = InputRecordSave::FromJson(c.text, error);
    ASSERT_TRUE(snapshots.has_value()) << error;
    EXPECT_EQ(snapshots->size(), c.events);
  }
  std::string error;
  // Reads the case at index 3 again to check its values, so the order of the table matters. It
  // shows integers taken as floats, 2 as TouchUp, and a negative coordinate let through.
  auto read = InputRecordSave::FromJson(cases[3].text, error);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->at(0), (InputSnapshot{1.0f, ETouchState::TouchUp, {2, -3}}));
}

// --- The real game --------------------------------------------------------------

// A bot-free finger: it presses, sways left and right, lifts, presses again.
void ScriptedFinger(HeadlessDriver& driver, int frame) {
  // A cycle of 150 frames, 2.5 s at 60 frames a second: down in frame 10, moving in 11 to 119, up
  // in 120, then 40 frames without touch until the next press.
  const int phase = frame % 150;
  // Swings between 440 and 640. It uses the whole frame count and not the phase, and one swing
  // takes about 90 frames, so consecutive presses start at different places.
  const float x = 540.0f + 100.0f * std::sin(static_cast<float>(frame) * 0.07f);
  if (phase == 10) driver.PointerDown({x, 700});
  if (phase > 10 && phase < 120) driver.PointerMove({x, 700.0f + static_cast<float>(phase)});
  if (phase == 120) driver.PointerUp({x, 800});
}

struct GameRun {
  std::vector<float> rightFootX;  // one per frame
  GamePhase phase = GamePhase::MAIN_MENU;
};

bool Ended() {
  const GamePhase phase = FSMManager::Instance()->CurrentPhase();
  return phase == GamePhase::SUCCESS || phase == GamePhase::FAILURE;
}

// Plays until the level is won or lost, or for 60 * 40 = 2400 frames, 40 s, so that a run that
// doesn't end can't hang the test. The finger moves before the step that is to see it.
GameRun Play(HeadlessDriver& driver, bool finger) {
  GameRun run;
  for (int frame = 0; frame < 60 * 40 && !Ended(); ++frame) {
    if (finger) ScriptedFinger(driver, frame);
    driver.Step();
    if (Player* player = Player::Instance()) run.rightFootX.push_back(player->GetRightFootPos().x);
  }
  run.phase = FSMManager::Instance()->CurrentPhase();
  return run;
}

TEST(InputRecordGameTest, AReplayOfTheSameLevelRepeatsTheRecordedRun) {
  HeadlessDriver driver{HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT}};
  KeyValueStore& store = driver.GetApp().Store();
  // Brings both runs to the same starting point. The remembered pattern group influences what is
  // generated, so leaving the first run's value in place could give the second run another level.
  // The five steps also let both runs start equally long after the load.
  auto loadLevel = [&] {
    store.SetInt(SaveManager::c_LevelSaveKey, 2);
    store.DeleteKey(SaveManager::c_LastPatternKey);
    ASSERT_TRUE(driver.LoadScene("Game"));
    driver.Step(5);
  };

  loadLevel();
  ASSERT_NE(InputRecordManager::Instance(), nullptr);
  ASSERT_NE(Player::Instance(), nullptr);
  InputRecordManager::Instance()->StartRecord();
  const GameRun recorded = Play(driver, true);
  InputRecordManager::Instance()->Stop();
  // Guards against a hollow success: a run that ended at once, or with hardly any input, would be
  // repeated by an empty replay as well.
  ASSERT_GT(recorded.rightFootX.size(), 120u);
  ASSERT_GT(InputRecordSave::GetReplay().size(), 100u);
  // The finger did steer: the right foot's x changes during the run.
  EXPECT_NE(*std::min_element(recorded.rightFootX.begin(), recorded.rightFootX.end()),
            *std::max_element(recorded.rightFootX.begin(), recorded.rightFootX.end()));

  loadLevel();
  InputRecordManager::Instance()->Replay();
  // No finger this time, so the stored events are the only steering.
  const GameRun replayed = Play(driver, false);
  EXPECT_EQ(replayed.phase, recorded.phase);
  // Compares length and each value exactly. One event fed a frame late would shift the foot's path
  // and show here.
  EXPECT_EQ(replayed.rightFootX, recorded.rightFootX);
}

}  // namespace
