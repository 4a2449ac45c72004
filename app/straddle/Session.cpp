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
  if (app.LoadFirstScene() && app.ExitCode() == 0) return true;
  // A scene that failed to build has said why.
  if (app.ExitCode() != 0) return false;
  std::fprintf(stderr, "straddle: no scene to start (is %s the asset folder?)\n", line.assets.string().c_str());
  return false;
}

int ExitCodeOf(const engine::App& app, int fallback) { return app.ExitCode() != 0 ? app.ExitCode() : fallback; }

}  // namespace straddle
