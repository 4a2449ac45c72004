// One headless frame of the full loop over many objects with a per-frame step.

#include <benchmark/benchmark.h>

#include "engine/Time.h"
#include "engine/platform/headless/HeadlessDriver.h"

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

void BM_HeadlessFrame(benchmark::State& _State) {
  LogCapture quiet;
  HeadlessDriver driver({.loadBuildScenes = false});
  const int objects = static_cast<int>(_State.range(0));
  for (int i = 0; i < objects; ++i) driver.GetWorld().CreateGameObject("Drifter")->AddComponent<Drifter>();
  driver.Step();  // first-run steps out of the way
  for (auto _ : _State) driver.Step();
  _State.SetItemsProcessed(_State.iterations() * objects);
}
BENCHMARK(BM_HeadlessFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_HeadlessFrameWithRoutines(benchmark::State& _State) {
  LogCapture quiet;
  HeadlessDriver driver({.loadBuildScenes = false});
  const int objects = static_cast<int>(_State.range(0));
  for (int i = 0; i < objects; ++i) driver.GetWorld().CreateGameObject("Waiter")->AddComponent<Waiter>();
  driver.Step();
  for (auto _ : _State) driver.Step();
  _State.SetItemsProcessed(_State.iterations() * objects);
}
BENCHMARK(BM_HeadlessFrameWithRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// A whole generated level of the real game, in play.
void BM_GameLevelFrame(benchmark::State& _State) {
  LogCapture quiet;
  HeadlessDriver driver({.assetRoot = STRADDLE_ASSET_ROOT});
  driver.GetApp().Store().SetInt("Level", static_cast<int>(_State.range(0)));
  driver.LoadScene("Game");
  driver.Step();
  for (auto _ : _State) driver.Step();
  _State.counters["objects"] = driver.GetWorld().ObjectCount();
}
BENCHMARK(BM_GameLevelFrame)->Arg(2)->Arg(30)->Unit(benchmark::kMicrosecond);

// Loading the game scene: generation of a whole level, every pattern created.
void BM_GameSceneLoad(benchmark::State& _State) {
  LogCapture quiet;
  HeadlessDriver driver({.assetRoot = STRADDLE_ASSET_ROOT});
  driver.GetApp().Store().SetInt("Level", static_cast<int>(_State.range(0)));
  for (auto _ : _State) driver.LoadScene("Game");
}
BENCHMARK(BM_GameSceneLoad)->Arg(2)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace
