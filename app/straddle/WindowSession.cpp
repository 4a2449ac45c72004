/*
 * Runs the game in an SDL window and returns the process exit code. It checks for a display,
 * creates the backend, hands it to the App and starts the game, then takes one of two paths. A
 * recorded or replayed level is driven by RecordedLevel until it ends or the app quits; otherwise
 * frames run until quit or a frame limit, with an optional screenshot of the last one. Without
 * STRADDLE_HAS_WINDOW it just reports an error and returns 1.
 */
#include <cstdio>

#include "RecordedLevel.h"
#include "Session.h"

#ifdef STRADDLE_HAS_WINDOW
#include "engine/App.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "framework/SaveManager.h"
#endif

namespace straddle {

#ifdef STRADDLE_HAS_WINDOW

int RunWindow(const CommandLine& line) {
  std::string why;
  if (!engine::sdl::SdlBackend::Available(why)) {
    std::fprintf(stderr, "straddle: no display: %s\n", why.c_str());
    return 1;
  }
  engine::sdl::WindowOptions options;
  if (line.windowWidth > 0) {
    options.width = line.windowWidth;
    options.height = line.windowHeight;
  }
  // A screenshot run wants its frames now, not at the display's pace.
  options.pace = line.screenshot.empty();
  auto backend = engine::sdl::SdlBackend::Create(options, why);
  if (!backend) {
    std::fprintf(stderr, "straddle: no window: %s\n", why.c_str());
    return 1;
  }
  // Taken before the move below empties the pointer; the App then owns the window, so this
  // reference is good only while app lives.
  engine::sdl::SdlBackend& window = *backend;
  engine::AppConfig config;
  config.assetRoot = line.assets;
  config.storeFile = line.store;
  engine::App app(config, std::move(backend));
  RecordedLevel recorded(line);
  const bool isRecorded = !line.record.empty() || !line.replay.empty();
  if (isRecorded && !recorded.Prepare(app)) return 2;
  if (!StartGame(app, line)) return ExitCodeOf(app, 1);
  if (isRecorded) {
    // One level, started at once, to its result; the window stays open for it.
    for (int i = 0; i < 600 && !app.IsQuitting() && !RecordedLevel::SceneIsUp(); ++i) app.RunFrame();
    app.RunFrame();
    if (!recorded.Begin(app)) return 2;
    while (!app.IsQuitting() && !recorded.Ended()) {
      app.RunFrame();
      recorded.AfterFrame();
    }
    return ExitCodeOf(app, recorded.Finish());
  }
  const bool capture = !line.screenshot.empty();
  std::optional<long> frames = line.frames;
  // A screenshot needs a last frame to capture, so a missing or non-positive limit becomes 1. With
  // a limit of 3 the capture is requested at i = 2, just before the third frame runs.
  if (capture && (!frames || *frames < 1)) frames = 1;
  for (long i = 0; !app.IsQuitting() && (!frames || i < *frames); ++i) {
    if (capture && i + 1 == *frames) window.CaptureNextFrame(line.screenshot);
    app.RunFrame();
  }
  if (capture && (window.CapturePending() || !window.CaptureError().empty())) {
    std::fprintf(stderr, "straddle: screenshot: %s\n",
                 window.CapturePending() ? "the window closed first" : window.CaptureError().c_str());
    return 1;
  }
  return ExitCodeOf(app, 0);
}

#else

int RunWindow(const CommandLine& line) {
  (void)line;
  std::fprintf(stderr, "straddle: no display: built without the window backend (SDL2, GLES 3)\n");
  return 1;
}

#endif

}  // namespace straddle
