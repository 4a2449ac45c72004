/*
 * Draws the app's current world once through a temporary off-screen SDL renderer and has that
 * frame written to a file. A build without the window code gets a second definition that only
 * reports failure, so callers link either way.
 */
#include "ScreenshotCapture.h"

#include <cstdio>
#include <string>

#include "engine/App.h"
#include "engine/Input.h"

#ifdef STRADDLE_HAS_WINDOW
#include "engine/platform/sdl/SdlBackend.h"
#endif

namespace straddle {

#ifdef STRADDLE_HAS_WINDOW

bool CaptureOffscreen(engine::App& app, const std::filesystem::path& file) {
  engine::sdl::WindowOptions options;
  // The size the run laid its screens out for.
  options.width = engine::Screen::Width();
  options.height = engine::Screen::Height();
  options.offscreen = true;
  options.pace = false;
  options.vsync = false;
  options.audio = false;
  std::string why;
  auto canvas = engine::sdl::SdlBackend::Create(options, why);
  if (!canvas) {
    std::fprintf(stderr, "straddle: screenshot: no off-screen renderer: %s\n", why.c_str());
    return false;
  }
  // The request comes before the drawing because it applies to the next frame; whether it worked
  // is known only after Present, through CaptureError.
  canvas->CaptureNextFrame(file);
  canvas->Render(app.GetWorld());
  canvas->Present(0);
  if (!canvas->CaptureError().empty()) {
    std::fprintf(stderr, "straddle: screenshot: %s\n", canvas->CaptureError().c_str());
    return false;
  }
  return true;
}

#else

bool CaptureOffscreen(engine::App& app, const std::filesystem::path& file) {
  (void)app;
  (void)file;
  std::fprintf(stderr, "straddle: screenshot: built without the renderer (SDL2, GLES 3)\n");
  return false;
}

#endif

}  // namespace straddle
