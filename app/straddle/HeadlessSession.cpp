#include <cstdio>
#include <iostream>

#include <nlohmann/json.hpp>

#include "Session.h"
#include "engine/Time.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"
#include "framework/SaveManager.h"

namespace straddle {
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

}  // namespace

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

}  // namespace straddle
