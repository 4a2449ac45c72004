#pragma once
// ScreenshotCapture: the picture of a run that has no window. The world as
// it is now is drawn once off screen (SDL's offscreen video driver with an
// OpenGL ES 3.0 context, no display needed) at the screen's size and
// written as PNG.
//
//   CaptureOffscreen(app, file)   false, after one line on stderr, when no
//                                 off-screen context can be made or the
//                                 file cannot be written

#include <filesystem>

namespace engine {
class App;
}

namespace straddle {

bool CaptureOffscreen(engine::App& app, const std::filesystem::path& file);

}  // namespace straddle
