#include "Session.h"

#include <cstdio>

#include "engine/App.h"
#include "framework/SaveManager.h"
#include "presentation/FPSDisplayer.h"
#include "screens/InputRecordView.h"

namespace straddle {

bool StartGame(engine::App& app, const CommandLine& line) {
  InputRecordView::s_Development = line.dev;
  FPSDisplayer::SetEnabledInRuns(line.dev);
  if (line.level) {
    app.Store().SetInt(SaveManager::c_LevelSaveKey, *line.level);
    app.Store().Save();
  }
  if (app.LoadFirstScene()) return true;
  std::fprintf(stderr, "straddle: no scene to start (is %s the asset folder?)\n", line.assets.string().c_str());
  return false;
}

}  // namespace straddle
