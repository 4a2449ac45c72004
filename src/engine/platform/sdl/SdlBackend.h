#pragma once
// SdlBackend: the desktop window. SDL2 gives the window, an OpenGL ES 3.0
// context and the events; GlesRenderer draws; OpenAL Soft plays the sound.
//
//   Available(why)         whether a display answers; the reason when not
//   Create(options, error) the window, its context and the audio device
//   CaptureNextFrame(png)  the next presented frame is also written as PNG
//
// The frame clock is real time, each frame cut to Time::c_MaxFrameDelta, or a
// fixed step when asked (tests and screenshots that must not depend on how
// fast the machine draws); the frame rate follows Time::TargetFrameRate (60
// when unset) by vsync and sleep.
// Without a sound device the game plays silently (one log line). Haptics go
// to DesktopHaptics, which has nothing to vibrate.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/Backend.h"
#include "engine/Math.h"
#include "engine/platform/gles/GlesRenderer.h"
#include "engine/platform/sdl/DesktopHaptics.h"
#include "engine/platform/sdl/SdlInput.h"

namespace engine {
class AudioOutput;
}

namespace engine::sdl {

struct WindowOptions {
  int width = 540;  // window points; portrait 9:16
  int height = 960;
  std::string title = "Straddle";
  // SDL's offscreen driver (EGL, no display at all): benchmarks.
  bool offscreen = false;
  // Sleep to the target frame rate; off runs as fast as it can (tests, benchmarks).
  bool pace = true;
  bool vsync = true;
  bool audio = true;
  std::string audioDevice;  // "" the default device
  // Seconds each frame stands for; 0 reads the real clock.
  double fixedStep = 0.0;
};

class SdlBackend : public Backend {
public:
  static bool Available(std::string& why);
  // nullptr with error set when the window or its context cannot be made.
  static std::unique_ptr<SdlBackend> Create(const WindowOptions& options, std::string& error);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  const char* Name() const override { return "sdl"; }
  Platform GetPlatform() const override { return Platform::DESKTOP; }
  void PollEvents(InputQueue& queue) override;
  double FrameDelta() override;
  void Render(World& world) override;
  void Present(int targetFrameRate) override;

  void CaptureNextFrame(std::filesystem::path file) { m_Capture = std::move(file); }
  // After the capture: empty when the file was written, else why not.
  const std::string& CaptureError() const { return m_CaptureError; }
  bool CapturePending() const { return m_Capture.has_value(); }

  Vector2Int DrawableSize() const { return {m_DrawableWidth, m_DrawableHeight}; }
  std::uint32_t WindowId() const;
  bool HasAudio() const { return m_Audio != nullptr; }
  int DrawCalls() const { return m_Renderer.DrawCalls(); }

private:
  SdlBackend() = default;
  bool Open(const WindowOptions& options, std::string& error);
  void OpenAudio(const WindowOptions& options);
  void RefreshSize();
  void Pace(int targetFrameRate);

  SDL_Window* m_Window = nullptr;
  SDL_GLContext m_Context = nullptr;
  bool m_VideoStarted = false;
  gles::GlesRenderer m_Renderer;
  SdlInput m_Input;
  std::unique_ptr<AudioOutput> m_Audio;
  DesktopHaptics m_Haptics;
  int m_DrawableWidth = 1;
  int m_DrawableHeight = 1;
  bool m_Pace = true;
  double m_FixedStep = 0.0;
  std::optional<std::chrono::steady_clock::time_point> m_LastFrame;
  std::chrono::steady_clock::time_point m_NextPresent{};
  std::optional<std::filesystem::path> m_Capture;
  std::string m_CaptureError;
};

}  // namespace engine::sdl
