/*
 * The start shared by windowed and headless runs: the development switches and the level are set
 * before the first scene loads.
 */
#include "Session.h"

#include <cstdio>

#include "engine/App.h"
#include "framework/SaveManager.h"
#include "presentation/FPSDisplayer.h"
#include "screens/InputRecordView.h"

namespace straddle {

bool StartGame(engine::App& _App, const CommandLine& _Line) {
  InputRecordView::s_Development = _Line.dev;
  FPSDisplayer::SetEnabledInRuns(_Line.dev);
  if (_Line.level) {
    // This overwrites the level in the save store, so it is not limited to the current run.
    _App.Store().SetInt(SaveManager::c_LevelSaveKey, *_Line.level);
    _App.Store().Save();
  }
  if (_App.LoadFirstScene()) return true;
  std::fprintf(stderr, "straddle: no scene to start (is %s the asset folder?)\n", _Line.assets.string().c_str());
  return false;
}

}  // namespace straddle
