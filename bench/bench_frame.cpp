// One headless frame of the full loop over many objects with a per-frame step.
// BM_GameLevelFrame also reports heap allocations per frame after a
// one-second warm-up (every operator new in the process during a frame is
// counted), and how many of the measured frames allocated at all.
// BM_CoinBurst reports the worst frame of a burst (worst_frame_ms): the one
// a player would see stutter.

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BurstStage.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include "engine/Assets.h"
#include "engine/Camera.h"
#include "engine/Time.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"
#include "framework/SaveManager.h"
#include "presentation/CurrencyBlaster.h"

using namespace engine;

namespace {

// A typical small per-frame component: moves its object a little each frame.
class Drifter : public Component {
public:
  void Update() override {
    Transform& t = GetTransform();
    t.SetLocalPosition(t.LocalPosition() + Vector3(0.0f, 0.0f, Time::DeltaTime()));
  }
};

// A component that lives in a routine instead.
class Waiter : public Component {
public:
  void Start() override { StartRoutine(Loop()); }
  Routine Loop() {
    for (;;) co_await NextFrame{};
  }
};

void BM_HeadlessFrame(benchmark::State& state) {
  LogCapture quiet;
  HeadlessDriver driver({.loadBuildScenes = false});
  const int objects = static_cast<int>(state.range(0));
  for (int i = 0; i < objects; ++i) driver.GetWorld().CreateGameObject("Drifter")->AddComponent<Drifter>();
  driver.Step();  // first-run steps out of the way
  for (auto _ : state) driver.Step();
  state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_HeadlessFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_HeadlessFrameWithRoutines(benchmark::State& state) {
  LogCapture quiet;
  HeadlessDriver driver({.loadBuildScenes = false});
  const int objects = static_cast<int>(state.range(0));
  for (int i = 0; i < objects; ++i) driver.GetWorld().CreateGameObject("Waiter")->AddComponent<Waiter>();
  driver.Step();
  for (auto _ : state) driver.Step();
  state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_HeadlessFrameWithRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// A whole generated level of the real game, in play: the character runs and
// jumps until it misses and fails.
void BM_GameLevelFrame(benchmark::State& state) {
  LogCapture quiet;
  HeadlessDriver driver({.assetRoot = STRADDLE_ASSET_ROOT});
  driver.GetApp().Store().SetInt(straddle::SaveManager::c_LevelSaveKey, static_cast<int>(state.range(0)));
  driver.LoadScene("Game");
  driver.Step();  // the phase machine's Start sets the menu
  straddle::FSMManager* fsm = straddle::FSMManager::Instance();
  if (!fsm) {
    state.SkipWithError("no phase machine in the scene");
    return;
  }
  fsm->ChangePhase(straddle::GamePhase::GAME);
  driver.Step(60);  // the first second (meshes, caches, the first jumps)
  long allocations = 0;
  long allocatingFrames = 0;
  for (auto _ : state) {
    // Around the frame only: the benchmark's own bookkeeping is not the game's.
    const long before = AllocationCount();
    driver.Step();
    const long frame = AllocationCount() - before;
    allocations += frame;
    if (frame > 0) ++allocatingFrames;
  }
  state.counters["objects"] = driver.GetWorld().ObjectCount();
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
}
BENCHMARK(BM_GameLevelFrame)->Arg(2)->Arg(30)->Unit(benchmark::kMicrosecond);

// Loading the game scene: generation of a whole level, every pattern created.
void BM_GameSceneLoad(benchmark::State& state) {
  LogCapture quiet;
  HeadlessDriver driver({.assetRoot = STRADDLE_ASSET_ROOT});
  driver.GetApp().Store().SetInt("Level", static_cast<int>(state.range(0)));
  for (auto _ : state) driver.LoadScene("Game");
}
BENCHMARK(BM_GameSceneLoad)->Arg(2)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The currency burst of a tripled claim: every coin burst out, flown into the
// corner and gone, timed frame by frame.
void BM_CoinBurst(benchmark::State& state) {
  LogCapture quiet;
  HeadlessDriver driver({.assetRoot = STRADDLE_ASSET_ROOT, .loadBuildScenes = false});
  World& world = driver.GetWorld();
  straddle::CurrencyBlaster* blaster = MakeBurstStage(world);
  driver.Step();
  const int coins = static_cast<int>(state.range(0));
  double worst = 0.0;
  long frames = 0;
  for (auto _ : state) {
    bool ended = false;
    // The call that starts the burst belongs to its first frame.
    auto start = std::chrono::steady_clock::now();
    blaster->Blast(coins, [&] { ended = true; });
    while (!ended && frames < 100000) {
      driver.Step();
      const auto end = std::chrono::steady_clock::now();
      worst = std::max(worst, std::chrono::duration<double, std::milli>(end - start).count());
      start = end;
      ++frames;
    }
  }
  state.counters["worst_frame_ms"] = worst;
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CoinBurst)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
