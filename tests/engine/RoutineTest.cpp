// Routines and timed calls: when steps run, and how they end.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Time.h"
#include "engine/World.h"
#include "engine/platform/headless/HeadlessDriver.h"

using namespace engine;

namespace {

class Runner : public Component {
public:
  std::vector<std::string> m_Log;

  Routine Frames(int count) {
    m_Log.push_back("first");
    for (int i = 0; i < count; ++i) {
      // Each wait gives up the rest of the frame. Frames(2) started before the first step logs
      // "first" at once, then "frame 1", then "frame 2" and "done" together in the second step.
      co_await NextFrame{};
      m_Log.push_back("frame " + std::to_string(Time::FrameCount()));
    }
    m_Log.push_back("done");
  }

  Routine Seconds(float seconds) {
    co_await WaitSeconds{seconds};
    m_Log.push_back("waited at " + std::to_string(Time::FrameCount()));
  }

  Routine RealSeconds(float seconds) {
    co_await WaitRealSeconds{seconds};
    m_Log.push_back("real at " + std::to_string(Time::FrameCount()));
  }

  Routine StopsItself() {
    m_Log.push_back("before");
    // The body is still running here, and a coroutine can be destroyed only while suspended, so it
    // ends at the next co_await and "after" is not logged.
    StopAllRoutines();
    co_await NextFrame{};
    m_Log.push_back("after");
  }

  Routine Parent() {
    // The inner routine's first step runs inside StartRoutine, so "first" is logged before the
    // parent begins to wait.
    co_await StartRoutine(Frames(2));
    m_Log.push_back("parent resumed");
  }
};

// Loads a scene from inside its routine, then counts the frames after.
class SceneLoader : public Component {
public:
  int m_FramesAfter = 0;
  Routine LoadsThenCounts(const char* scene) {
    co_await NextFrame{};
    GetGameObject().GetWorld().LoadSceneNow(scene);
    // Has no end of its own: it counts for as long as the component lives and the routine is not
    // stopped.
    for (;;) {
      co_await NextFrame{};
      ++m_FramesAfter;
    }
  }
};

class RoutineTest : public ::testing::Test {
protected:
  // Steps of 0.1 seconds turn waits into frame counts, so 0.3 seconds is three steps. The driver
  // is declared before the runner because the runner is created in its world.
  HeadlessDriver m_Driver{HeadlessOptions{.step = 0.1, .loadBuildScenes = false}};
  Runner* m_Runner = m_Driver.GetWorld().CreateGameObject("R")->AddComponent<Runner>();
};

TEST_F(RoutineTest, TheFirstStepRunsInsideStartAndLaterStepsOncePerFrame) {
  m_Runner->StartRoutine(m_Runner->Frames(2));
  EXPECT_EQ(m_Runner->m_Log, (std::vector<std::string>{"first"}));
  m_Driver.Step(3);
  EXPECT_EQ(m_Runner->m_Log, (std::vector<std::string>{"first", "frame 1", "frame 2", "done"}));
}

TEST_F(RoutineTest, SecondsOfGameTimeFollowTheTimeScale) {
  m_Runner->StartRoutine(m_Runner->Seconds(0.3f));
  m_Driver.Step(2);
  EXPECT_TRUE(m_Runner->m_Log.empty());
  m_Driver.Step();
  EXPECT_EQ(m_Runner->m_Log, (std::vector<std::string>{"waited at 3"}));

  m_Runner->m_Log.clear();
  // With game time stopped, the 0.1 second wait cannot finish, while the 0.2 real seconds pass in
  // two steps, from frame 3 to frame 5. Five steps lead to frame 8, and once the scale is 1 again
  // the game wait ends in frame 9.
  Time::SetTimeScale(0.0f);
  m_Runner->StartRoutine(m_Runner->Seconds(0.1f));
  m_Runner->StartRoutine(m_Runner->RealSeconds(0.2f));
  m_Driver.Step(5);
  EXPECT_EQ(m_Runner->m_Log, (std::vector<std::string>{"real at 5"}));
  Time::SetTimeScale(1.0f);
  m_Driver.Step();
  EXPECT_EQ(m_Runner->m_Log.back(), "waited at 9");
}

TEST_F(RoutineTest, StoppedRoutinesEndWhereTheyWaitWithoutTheirEnding) {
  RoutineHandle h = m_Runner->StartRoutine(m_Runner->Frames(5));
  m_Driver.Step();
  m_Runner->StopRoutine(h);
  // The handle is dead as soon as StopRoutine returns, with no step in between.
  EXPECT_FALSE(m_Runner->IsRoutineRunning(h));
  m_Driver.Step(10);
  EXPECT_EQ(m_Runner->m_Log, (std::vector<std::string>{"first", "frame 1"}));

  m_Runner->m_Log.clear();
  m_Runner->StartRoutine(m_Runner->StopsItself());
  m_Driver.Step(3);
  EXPECT_EQ(m_Runner->m_Log, (std::vector<std::string>{"before"}));
}

TEST_F(RoutineTest, RoutinesEndWithTheirComponentAndWithItsObjectsDeactivation) {
  m_Runner->StartRoutine(m_Runner->Frames(5));
  m_Runner->GetGameObject().SetActive(false);
  // Activating the object again does not bring its routines back, so "first" stays the only entry.
  m_Runner->GetGameObject().SetActive(true);
  m_Driver.Step(6);
  EXPECT_EQ(m_Runner->m_Log, (std::vector<std::string>{"first"}));

  LogCapture log;
  m_Runner->GetGameObject().SetActive(false);
  EXPECT_FALSE(m_Runner->StartRoutine(m_Runner->Frames(1)).IsValid());
  EXPECT_EQ(log.Count("inactive"), 1);
  m_Runner->GetGameObject().SetActive(true);

  Runner* other = m_Driver.GetWorld().CreateGameObject("O")->AddComponent<Runner>();
  RoutineHandle h = other->StartRoutine(other->Frames(5));
  m_Driver.GetWorld().DestroyImmediate(&other->GetGameObject());
  // Asked through the world, since the component that started the routine no longer exists.
  EXPECT_FALSE(m_Driver.GetWorld().Routines().IsRunning(h));
  m_Driver.Step(6);  // a resumed routine of a dead component would crash here
}

TEST_F(RoutineTest, ARoutineCanWaitForAnother) {
  m_Runner->StartRoutine(m_Runner->Parent());
  m_Driver.Step(4);
  EXPECT_EQ(m_Runner->m_Log, (std::vector<std::string>{"first", "frame 1", "frame 2", "done", "parent resumed"}));
}

TEST_F(RoutineTest, TimedCallsRunOnceInGameTimeAndDieWithTheirComponent) {
  int calls = 0;
  // After two steps 0.2 seconds have passed, so the call is due in the third. The further steps
  // would show a second call.
  m_Runner->Invoke([&] { ++calls; }, 0.25f);
  m_Driver.Step(2);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(m_Runner->IsInvoking());
  m_Driver.Step(5);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(m_Runner->IsInvoking());

  m_Runner->Invoke([&] { ++calls; }, 0.1f);
  m_Runner->CancelInvokes();
  m_Driver.Step(3);
  EXPECT_EQ(calls, 1);

  m_Runner->Invoke([&] { ++calls; }, 0.25f);
  // The object goes at the end of the next frame, at 0.1 seconds, before its call is due at 0.25.
  m_Driver.GetWorld().Destroy(&m_Runner->GetGameObject());
  m_Driver.Step(3);
  EXPECT_EQ(calls, 1);
}

// Made and cancelled calls are kept for reuse; what they captured is not.
TEST_F(RoutineTest, TimedCallsLetGoOfTheirCapturesOnceDoneOrCancelled) {
  auto held = std::make_shared<int>(0);
  m_Runner->Invoke([held] { ++*held; }, 0.1f);
  m_Runner->Invoke([held] { ++*held; }, 5.0f);
  // One reference is the local and one belongs to each pending call, so each call keeps a single
  // copy of its capture.
  EXPECT_EQ(held.use_count(), 3);
  m_Driver.Step(2);
  EXPECT_EQ(*held, 1);
  EXPECT_EQ(held.use_count(), 2);
  m_Runner->CancelInvokes();
  // The release is required by the end of the next step, not at the moment of cancelling.
  m_Driver.Step();
  EXPECT_EQ(held.use_count(), 1);

  // A reused call still runs once, at its own time.
  m_Runner->Invoke([held] { ++*held; }, 0.2f);
  // The call is due in the second step; the third would show it running twice.
  m_Driver.Step(3);
  EXPECT_EQ(*held, 2);
}

// Outside the frame loop no step follows a scene load: the load itself lets
// go of what the old objects' routines and calls held.
TEST_F(RoutineTest, ASceneLoadedOutsideTheFrameLoopLetsGoOfWhatItsObjectsEnded) {
  World& world = m_Driver.GetWorld();
  world.RegisterScene("Empty", [](World&) {});
  auto held = std::make_shared<int>(0);
  m_Runner->Invoke([held] { ++*held; }, 5.0f);
  m_Runner->StartRoutine(m_Runner->Frames(50));
  EXPECT_EQ(held.use_count(), 2);
  ASSERT_TRUE(m_Driver.LoadScene("Empty"));
  // No step was made since the load, so the load alone has dropped the pending call's capture.
  EXPECT_EQ(held.use_count(), 1);
  EXPECT_EQ(world.ObjectCount(), 0);
}

// Loaded from inside a routine's step, the scene ends routines the step has
// yet to pass: they are skipped, and the step goes on over the same list.
TEST_F(RoutineTest, ASceneLoadedFromInsideARoutineLeavesTheStepItsList) {
  World& world = m_Driver.GetWorld();
  world.RegisterScene("Empty", [](World&) {});
  GameObject* keeper = world.CreateGameObject("Keeper");
  world.DontDestroyOnLoad(keeper);
  SceneLoader* loader = keeper->AddComponent<SceneLoader>();
  loader->StartRoutine(loader->LoadsThenCounts("Empty"));
  // Started after the loader's routine, so that they are still ahead in the step when the load
  // ends them.
  for (int i = 0; i < 3; ++i) m_Runner->StartRoutine(m_Runner->Frames(50));
  m_Driver.Step(4);
  // The first step performs the load and waits again, so the other three of the four are counted.
  EXPECT_EQ(loader->m_FramesAfter, 3);
  EXPECT_EQ(world.ObjectCount(), 1);
}

}  // namespace
