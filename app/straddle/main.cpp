// straddle: the game.
//
// Headless for now: it plays the game scene at a fixed step, optionally with
// the bot, and prints what happened.

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CommandLine.h"
#include "engine/Time.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"
#include "framework/SaveManager.h"

using namespace straddle;

namespace {

nlohmann::json FinalState(App& _App) {
  nlohmann::json state = nlohmann::json::object();
  FSMManager* fsm = FSMManager::Instance();
  state["phase"] = fsm ? GamePhaseName(fsm->CurrentPhase()) : "NONE";
  state["level"] = _App.Store().GetInt(SaveManager::c_LevelSaveKey, 1);
  state["currency"] = _App.Store().GetInt(SaveManager::c_CurrencyKey, 0);
  state["frames"] = Time::FrameCount();
  return state;
}

int RunHeadless(const CommandLine& _Line) {
  HeadlessDriver driver({.assetRoot = _Line.assets, .storeFile = _Line.store});
  App& app = driver.GetApp();
  if (_Line.level) {
    app.Store().SetInt(SaveManager::c_LevelSaveKey, *_Line.level);
    app.Store().Save();
  }
  if (!app.LoadFirstScene()) {
    std::fprintf(stderr, "straddle: no scene to start (is %s the asset folder?)\n", _Line.assets.string().c_str());
    return 1;
  }
  const long frames = _Line.frames.value_or(600);
  for (long i = 0; i < frames && !app.IsQuitting(); ++i) app.RunFrame();
  if (_Line.printState) std::cout << FinalState(app).dump() << "\n";
  return 0;
}

}  // namespace

int main(int _Argc, char** _Argv) {
  CommandLine line = CommandLine::Parse(std::vector<std::string>(_Argv + 1, _Argv + _Argc));
  if (!line.error.empty()) {
    std::fprintf(stderr, "straddle: %s\n%s", line.error.c_str(), CommandLine::Usage().c_str());
    return 2;
  }
  if (line.help) {
    std::cout << CommandLine::Usage();
    return 0;
  }
  if (!line.headless) std::fprintf(stderr, "straddle: no window backend yet; running headless.\n");
  return RunHeadless(line);
}
