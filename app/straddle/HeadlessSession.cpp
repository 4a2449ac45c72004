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

nlohmann::json FinalState(App& app) {
  nlohmann::json state = nlohmann::json::object();
  FSMManager* fsm = FSMManager::Instance();
  GameManager* game = GameManager::Instance();
  state["phase"] = fsm ? GamePhaseName(fsm->CurrentPhase()) : "NONE";
  state["level"] = app.Store().GetInt(SaveManager::c_LevelSaveKey, 1);
  state["currency"] = app.Store().GetInt(SaveManager::c_CurrencyKey, 0);
  state["endMultiplier"] = game ? game->GetEndMultiplier() : 1;
  state["levelCurrency"] = game ? game->GetLevelCurrency() : 0;
  state["ragdoll"] = app.GetWorld().CountObjectsOfType<PlayerRagdoll>() > 0;
  state["frames"] = Time::FrameCount();
  return state;
}

void PrintResult(const AutoPilot::LevelResult& result) {
  std::string kinds;
  for (const std::string& kind : result.elementKinds) kinds += (kinds.empty() ? "" : ",") + kind;
  std::string bought;
  for (const std::string& purchase : result.purchases) {
    bought.append(bought.empty() ? " bought " : ", ");
    bought.append(purchase);
  }
  std::printf("level %d: %s currency %d multiplier x%d frames %ld elements %s%s\n", result.level,
              GamePhaseName(result.outcome), result.currency, result.endMultiplier, result.frames,
              kinds.empty() ? "-" : kinds.c_str(), bought.c_str());
  std::fflush(stdout);
}

}  // namespace

int RunHeadless(const CommandLine& line) {
  HeadlessDriver driver({.assetRoot = line.assets, .storeFile = line.store});
  App& app = driver.GetApp();
  if (!StartGame(app, line)) return ExitCodeOf(app, 1);
  int exitCode = 0;
  if (line.autoplay) {
    AutoPilot pilot(driver, AutoPilot::Options{.miss = line.miss, .stopMultiplier = line.botMultiplier}, PrintResult);
    long budget = line.frames.value_or(c_MaxFramesPerLevel * line.levels);
    int ended = pilot.Play(line.levels, budget);
    if (ended < line.levels && !line.frames && app.ExitCode() == 0) {
      std::fprintf(stderr, "straddle: the bot got stuck after %d of %d levels\n", ended, line.levels);
      exitCode = 1;
    }
  } else {
    const long frames = line.frames.value_or(line.screenshot.empty() ? 600 : 1);
    for (long i = 0; i < frames && !app.IsQuitting(); ++i) app.RunFrame();
  }
  if (!line.screenshot.empty() && !CaptureOffscreen(app, line.screenshot)) exitCode = 1;
  if (line.printState) std::cout << FinalState(app).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  return ExitCodeOf(app, exitCode);
}

}  // namespace straddle
