// The desktop renderer off screen:
//   BM_RenderFrame      ~600 boxes and tiles with their own materials (opaque,
//                       blended, passed-look), sky, fog and a small canvas
//   BM_RenderGameLevel  the real game: "Game" with level 10 generated and
//                       played (the character runs and jumps until it
//                       misses and fails), the whole frame loop
//   BM_RenderCoinBurst  the currency burst of a tripled claim, 5000 coins
//                       out of the camera and into the corner, burst after
//                       burst: every frame of a burst, and its worst one
// Each reports frame time, draw calls and heap allocations per frame after a
// one-second warm-up (every operator new in the process during a frame is
// counted), and how many of the measured frames allocated at all. Jumps,
// their routines and the tiles they pass must not allocate; a fall's ragdoll
// is made from its template and does (the solver's lists grow once after it).

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BurstStage.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include "engine/App.h"
#include "engine/Assets.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Curve.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Light.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/RenderSettings.h"
#include "engine/Text.h"
#include "engine/Widget.h"
#include "engine/World.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "framework/FSMManager.h"
#include "framework/SaveManager.h"
#include "presentation/CurrencyBlaster.h"

using namespace engine;

namespace {

constexpr int c_Rows = 100;  // three pieces a row, two a side plus a tile: 600

void BuildTrack(World& world) {
  GameObject* cameraObject = world.CreateGameObject("Camera");
  cameraObject->SetTag(Camera::c_MainCameraTag);
  cameraObject->GetTransform().SetPosition({0, 6, -8});
  cameraObject->GetTransform().SetEulerAngles({25, 0, 0});
  cameraObject->AddComponent<Camera>();
  world.CreateGameObject("Sun")->AddComponent<Light>()->GetTransform().SetEulerAngles({50, -30, 0});
  auto sky = std::make_shared<Material>();
  RenderSettings::SetSkybox(sky);
  RenderSettings::SetFog(true, {0.7f, 0.8f, 0.9f}, 30.0f, 120.0f);
  for (int row = 0; row < c_Rows; ++row) {
    const float z = static_cast<float>(row) * 1.2f;
    const char* meshes[] = {"tile", "box", "box", "box", "sphere", "cylinder"};
    for (int k = 0; k < 6; ++k) {
      GameObject* piece = world.CreateGameObject("Piece");
      piece->GetTransform().SetPosition({static_cast<float>(k - 3) * 1.3f, k == 0 ? 0.0f : 0.6f, z});
      piece->GetTransform().SetLocalScale(k == 0 ? Vector3(1.2f, 0.2f, 1.0f) : Vector3(0.5f));
      auto* renderer = piece->AddComponent<Renderer>();
      renderer->SetMesh(meshes[k]);
      Material* m = renderer->GetMaterial(0);
      m->SetColor("_Color", Color(0.2f + 0.1f * static_cast<float>(k), 0.5f, static_cast<float>(row % 10) / 10.0f,
                                  k == 5 ? 0.5f : 1.0f));
      if (k == 5) m->SetRenderQueue(3000);
      if (k == 0) {
        m->SetColor("_PassedColor", {0.3f, 0.9f, 0.4f});
        m->SetFloat("_ZPosition", 20.0f);
      }
      if (k == 1) {
        m->EnableKeyword("_EMISSION");
        m->SetColor("_EmissionColor", {0.1f, 0.0f, 0.0f});
      }
    }
  }
  GameObject* canvas = world.CreateGameObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* label = world.CreateGameObject("Score", &canvas->GetTransform());
  label->AddComponent<Widget>()->SetSizeDelta({800, 200});
  label->AddComponent<Text>()->SetText("LEVEL 12");
  GameObject* bar = world.CreateGameObject("Bar", &canvas->GetTransform());
  bar->AddComponent<Widget>()->SetSizeDelta({900, 60});
  auto* image = bar->AddComponent<Image>();
  image->SetSprite(Image::c_Rounded);
  image->SetFillMethod(FillMethod::HORIZONTAL);
  image->SetFillAmount(0.6f);
}

std::unique_ptr<sdl::SdlBackend> OffscreenWindow(benchmark::State& state) {
  sdl::WindowOptions options;
  options.offscreen = true;
  options.pace = false;
  options.vsync = false;
  options.audio = false;
  options.fixedStep = 1.0 / 60.0;  // the game moves the same whatever the frame costs
  std::string error;
  auto backend = sdl::SdlBackend::Create(options, error);
  if (!backend) state.SkipWithError(("no offscreen window: " + error).c_str());
  return backend;
}

// The first second (meshes, fonts, caches), then the measured frames.
void Measure(benchmark::State& state, App& app, const sdl::SdlBackend& window) {
  for (int i = 0; i < 60; ++i) app.RunFrame();
  long allocations = 0;
  long allocatingFrames = 0;
  for (auto _ : state) {
    // Around the frame only: the benchmark's own bookkeeping is not the game's.
    const long before = AllocationCount();
    app.RunFrame();
    const long frame = AllocationCount() - before;
    allocations += frame;
    if (frame > 0) ++allocatingFrames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
  state.counters["draw_calls"] = window.DrawCalls();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RenderFrame(benchmark::State& state) {
  LogCapture quiet;
  auto backend = OffscreenWindow(state);
  if (!backend) return;
  sdl::SdlBackend& window = *backend;
  AppConfig config;
  config.assetRoot = STRADDLE_ASSET_ROOT;
  config.loadBuildScenes = false;
  App app(config, std::move(backend));
  BuildTrack(app.GetWorld());
  Measure(state, app, window);
}
BENCHMARK(BM_RenderFrame)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderGameLevel(benchmark::State& state) {
  LogCapture quiet;
  auto backend = OffscreenWindow(state);
  if (!backend) return;
  sdl::SdlBackend& window = *backend;
  AppConfig config;
  config.assetRoot = STRADDLE_ASSET_ROOT;  // no store file: the save stays in memory
  App app(config, std::move(backend));
  app.Store().SetInt(straddle::SaveManager::c_LevelSaveKey, 10);
  if (!app.LoadFirstScene()) {
    state.SkipWithError("no first scene");
    return;
  }
  // One frame first: the phase machine's Start sets the menu.
  app.RunFrame();
  straddle::FSMManager* fsm = straddle::FSMManager::Instance();
  if (!fsm) {
    state.SkipWithError("no phase machine in the scene");
    return;
  }
  fsm->ChangePhase(straddle::GamePhase::GAME);
  Measure(state, app, window);
}
BENCHMARK(BM_RenderGameLevel)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderCoinBurst(benchmark::State& state) {
  LogCapture quiet;
  auto backend = OffscreenWindow(state);
  if (!backend) return;
  sdl::SdlBackend& window = *backend;
  AppConfig config;
  config.assetRoot = STRADDLE_ASSET_ROOT;
  config.loadBuildScenes = false;
  App app(config, std::move(backend));
  World& world = app.GetWorld();
  straddle::CurrencyBlaster* blaster = MakeBurstStage(world);
  world.CreateGameObject("Sun")->AddComponent<Light>()->GetTransform().SetEulerAngles({50, -30, 0});
  // The claim's screen behind the coins.
  GameObject* canvas = world.CreateGameObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* label = world.CreateGameObject("Reward", &canvas->GetTransform());
  label->AddComponent<Widget>()->SetSizeDelta({800, 200});
  label->AddComponent<Text>()->SetText("+1500");
  const int coins = static_cast<int>(state.range(0));
  bool ended = false;
  // One burst first: the coin's template, its renderer and the lists' room.
  blaster->Blast(coins, [&] { ended = true; });
  while (!ended) app.RunFrame();
  double worst = 0.0;
  long allocations = 0;
  int drawCalls = 0;
  for (auto _ : state) {
    ended = false;
    const long before = AllocationCount();
    blaster->Blast(coins, [&] { ended = true; });
    while (!ended) {
      const auto start = std::chrono::steady_clock::now();
      app.RunFrame();
      const auto end = std::chrono::steady_clock::now();
      worst = std::max(worst, std::chrono::duration<double, std::milli>(end - start).count());
      drawCalls = std::max(drawCalls, window.DrawCalls());
    }
    allocations += AllocationCount() - before;
  }
  state.counters["worst_frame_ms"] = worst;
  state.counters["draw_calls"] = drawCalls;
  state.counters["allocs_per_burst"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RenderCoinBurst)->Arg(5000)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
