/*
 * Runs the game without a window and turns the outcome into an exit code. After the start, either
 * the bot plays whole levels, each reported through PrintResult as it ends, or a plain loop runs a
 * number of frames. The screenshot and the JSON state come last, while the driver and its world
 * still exist.
 */
#include <cstdio>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "AutoPilot.h"
#include "ScreenshotCapture.h"
#include "Session.h"
#include "engine/Time.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"
#include "framework/SaveManager.h"
#include "level/GameManager.h"
#include "player/PlayerRagdoll.h"

namespace straddle {
namespace {

// A level lasts well under this; a run that reaches it is stuck.
constexpr long c_MaxFramesPerLevel = 60L * 60L * 5L;

// The managers may be missing from the scene, so each value read from one has a fallback. Level
// and currency come from the store instead.
nlohmann::json FinalState(App& _App) {
  nlohmann::json state = nlohmann::json::object();
  FSMManager* fsm = FSMManager::Instance();
  GameManager* game = GameManager::Instance();
  state["phase"] = fsm ? GamePhaseName(fsm->CurrentPhase()) : "NONE";
  state["level"] = _App.Store().GetInt(SaveManager::c_LevelSaveKey, 1);
  state["currency"] = _App.Store().GetInt(SaveManager::c_CurrencyKey, 0);
  state["endMultiplier"] = game ? game->GetEndMultiplier() : 1;
  state["levelCurrency"] = game ? game->GetLevelCurrency() : 0;
  state["ragdoll"] = _App.GetWorld().CountObjectsOfType<PlayerRagdoll>() > 0;
  state["frames"] = Time::FrameCount();
  return state;
}

void PrintResult(const AutoPilot::LevelResult& _Result) {
  std::string kinds;
  for (const std::string& kind : _Result.elementKinds) kinds += (kinds.empty() ? "" : ",") + kind;
  // The "-" keeps the last column filled when no element was met.
  std::printf("level %d: %s currency %d multiplier x%d frames %ld elements %s\n", _Result.level,
              GamePhaseName(_Result.outcome), _Result.currency, _Result.endMultiplier, _Result.frames,
              kinds.empty() ? "-" : kinds.c_str());
  // Piped output is buffered in blocks; flushing shows each level as soon as it ends.
  std::fflush(stdout);
}

}  // namespace

int RunHeadless(const CommandLine& _Line) {
  HeadlessDriver driver({.assetRoot = _Line.assets, .storeFile = _Line.store});
  App& app = driver.GetApp();
  if (!StartGame(app, _Line)) return 1;
  int exitCode = 0;
  if (_Line.autoplay) {
    AutoPilot pilot(driver, _Line.miss, PrintResult);
    // Without --frames the limit grows with the levels: 18000 frames each, so 54000 for three.
    long budget = _Line.frames.value_or(c_MaxFramesPerLevel * _Line.levels);
    int ended = pilot.Play(_Line.levels, budget);
    // Running out of frames is an error only under the built-in limit; with --frames it is the
    // stop that was asked for.
    if (ended < _Line.levels && !_Line.frames) {
      std::fprintf(stderr, "straddle: the bot got stuck after %d of %d levels\n", ended, _Line.levels);
      exitCode = 1;
    }
  } else {
    // 600 frames are ten seconds at the fixed 60 fps step.
    const long frames = _Line.frames.value_or(_Line.screenshot.empty() ? 600 : 1);
    for (long i = 0; i < frames && !app.IsQuitting(); ++i) app.RunFrame();
  }
  // A failed screenshot changes only the exit code; the state is still printed.
  if (!_Line.screenshot.empty() && !CaptureOffscreen(app, _Line.screenshot)) exitCode = 1;
  if (_Line.printState) std::cout << FinalState(app).dump() << "\n";
  return exitCode;
}

}  // namespace straddle
