#pragma once
// WebBackend: the game in a browser page. Emscripten's html5 layer gives the
// canvas, a WebGL 2 context (OpenGL ES 3.0 for GlesRenderer) and the page's
// events; WebInput turns them into the engine's; Emscripten's OpenAL plays
// the sound (the browser lets it start at the first touch or click).
//
//   Create(canvas, error)   the context on the canvas (a CSS selector); nullptr
//                           with the reason where WebGL 2 is missing
//   SetVisibilityListener   told at once when the page is hidden or shown
//                           (the browser stops animation frames while hidden,
//                           so the session runs the pause frame itself)
//   Script(event)           an event delivered at the next poll, through the
//                           same queue as the page's (the bot's hand)
//
// The screen's safe-area insets (notch, home bar: CSS env(safe-area-inset-*))
// go to Screen::SetSafeAreaInsets whenever the size changes.
// The canvas fills the viewport at the device pixel ratio (WebInput::Fit);
// touches, mouse and wheel on it are kept from the page (no scroll, pinch or
// zoom). A lost WebGL context is waited out and, once restored, the renderer
// and its caches are made again. The clock is real time, each frame cut to
// Time::c_MaxFrameDelta; pacing is the browser's animation frame.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/Math.h"
#include "engine/platform/gles/GlesRenderer.h"
#include "engine/platform/web/WebHaptics.h"
#include "engine/platform/web/WebInput.h"

namespace engine {
class AudioOutput;
}

namespace engine::web {

class WebBackend : public Backend {
public:
  static std::unique_ptr<WebBackend> Create(const std::string& canvas, std::string& error);
  ~WebBackend() override;
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  const char* Name() const override { return "web"; }
  Platform GetPlatform() const override { return Platform::WEB; }
  void PollEvents(InputQueue& queue) override;
  double FrameDelta() override;
  void Render(World& world) override;

  void SetVisibilityListener(std::function<void(bool hidden)> listener) { m_OnVisibility = std::move(listener); }
  void Script(const InputEvent& event) { m_Scripted.push_back(event); }
  bool ContextLost() const { return m_Lost; }
  int ContextRestores() const { return m_Restores; }
  bool HasAudio() const { return m_Audio != nullptr; }

private:
  WebBackend() = default;
  bool Open(const std::string& canvas, std::string& error);
  void OpenAudio();
  void RefreshSize();
  void Listen();
  void OnContextLost();
  void OnContextRestored();
  void OnVisibility(bool hidden);

  std::string m_Canvas;
  int m_Context = 0;
  std::unique_ptr<gles::GlesRenderer> m_Renderer;
  WebInput m_Input;
  InputQueue m_Pending;  // the page's events since the last poll
  std::vector<InputEvent> m_Scripted;
  std::unique_ptr<AudioOutput> m_Audio;
  WebHaptics m_Haptics;
  std::function<void(bool)> m_OnVisibility;
  double m_LastFrame = -1.0;
  bool m_Lost = false;
  int m_Restores = 0;
};

}  // namespace engine::web
