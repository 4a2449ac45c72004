/*
 * Takes the window from driver choice to teardown, with the per-frame work between. Open brings up
 * video, window, context, renderer and audio in that order; when it reports failure Create drops
 * the backend, so the destructor copes with a half-opened one. Each frame, PollEvents fills the
 * input queue and keeps the drawable size current for Render and for the capture in Present.
 * FrameDelta and Pace keep separate clocks, one for game time and one for sleeping.
 */
#include "engine/platform/sdl/SdlBackend.h"

#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/Audio.h"
#include "engine/Haptics.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/platform/gles/Gl.h"
#ifdef STRADDLE_HAS_OPENAL
#include "engine/platform/openal/OpenAlOutput.h"
#endif

namespace engine::sdl {
namespace {

constexpr int c_DefaultFrameRate = 60;

// A variable that is set but empty counts as unset.
bool HasEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// Keeps SDL from trying display servers that are not there (each failed try
// prints to the console) and names the reason when none is.
bool ChooseVideoDriver(std::string& why) {
  // A driver named by the user is left alone, even an offscreen one.
  if (HasEnv("SDL_VIDEODRIVER")) return true;
#if defined(__linux__) || defined(__FreeBSD__)
  const bool x11 = HasEnv("DISPLAY"), wayland = HasEnv("WAYLAND_DISPLAY");
  if (!x11 && !wayland) {
    why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
  }
  // SDL tries the list from left to right, so with both present Wayland comes first and X11 is the
  // fallback.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland ? (x11 ? "wayland,x11" : "wayland") : "x11");
#endif
  return true;
}

bool IsFallbackDriver(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

// Starts video only to probe it and shuts it down again; Open does its own start.
bool SdlBackend::Available(std::string& why) {
  if (!ChooseVideoDriver(why)) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = SDL_GetError();
    return false;
  }
  // These drivers start successfully but show nothing, so success alone proves no display. One the
  // user named is a choice, not a fallback.
  const bool fallback = !HasEnv("SDL_VIDEODRIVER") && IsFallbackDriver(SDL_GetCurrentVideoDriver());
  if (fallback) why = std::string("no display server answered (SDL fell back to ") + SDL_GetCurrentVideoDriver() + ")";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return !fallback;
}

std::unique_ptr<SdlBackend> SdlBackend::Create(const WindowOptions& options, std::string& error) {
  std::unique_ptr<SdlBackend> backend(new SdlBackend());
  if (!backend->Open(options, error)) return nullptr;
  return backend;
}

// A failed step returns at once with the reason and cleans up nothing itself; the destructor
// releases what was reached. Missing audio is not a failure.
bool SdlBackend::Open(const WindowOptions& options, std::string& error) {
  if (options.offscreen)
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  else if (!ChooseVideoDriver(error))
    return false;
  // One finger is one pointer: no mouse made from touches, no touch from the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return false;
  }
  // Set only after the start succeeded, so the destructor does not quit subsystems this object
  // never started.
  m_VideoStarted = true;
  // SDL reads these attributes when it creates the window and context, so they must come first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  m_Window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                              options.height, flags);
  if (!m_Window) {
    error = std::string("window: ") + SDL_GetError();
    return false;
  }
  m_Context = SDL_GL_CreateContext(m_Window);
  if (!m_Context || SDL_GL_MakeCurrent(m_Window, m_Context) != 0) {
    error = std::string("OpenGL ES 3.0 context: ") + SDL_GetError();
    return false;
  }
  // Applies to the current context, so it has to follow SDL_GL_MakeCurrent.
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  if (!m_Renderer.Init(error)) {
    error = "renderer: " + error;
    return false;
  }
  m_Pace = options.pace;
  m_FixedStep = options.fixedStep;
  // Replaces the 1 by 1 placeholder size before the first frame is drawn.
  RefreshSize();
  if (options.audio) OpenAudio(options);
  Haptics::SetOutput(&m_Haptics);
  return true;
}

void SdlBackend::OpenAudio(const WindowOptions& options) {
#ifdef STRADDLE_HAS_OPENAL
  std::string why;
  auto output = openal::OpenAlOutput::Open(options.audioDevice, why);
  if (!output) {
    Log::Info("audio: " + why + "; playing silently");
    return;
  }
  m_Audio = std::move(output);
  Audio::SetOutput(m_Audio.get());
#else
  (void)options;
  Log::Info("audio: built without OpenAL; playing silently");
#endif
}

SdlBackend::~SdlBackend() {
  // Cleared only if still ours, since another output may have been installed meanwhile, and before
  // the reset so that no pointer to a destroyed output remains.
  if (m_Audio && Audio::Output() == m_Audio.get()) Audio::SetOutput(nullptr);
  m_Audio.reset();
  if (Haptics::Output() == &m_Haptics) Haptics::SetOutput(nullptr);
  // The renderer's GL objects go with the context.
  if (m_Context) SDL_GL_DeleteContext(m_Context);
  if (m_Window) SDL_DestroyWindow(m_Window);
  if (m_VideoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::uint32_t SdlBackend::WindowId() const { return SDL_GetWindowID(m_Window); }

// Window points and drawable pixels differ on high-density displays, so the input translator gets
// both sizes.
void SdlBackend::RefreshSize() {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(m_Window, &ww, &wh);
  SDL_GL_GetDrawableSize(m_Window, &m_DrawableWidth, &m_DrawableHeight);
  m_Input.SetSizes(ww, wh, m_DrawableWidth, m_DrawableHeight);
  float dpi = 0.0f;
  const int display = SDL_GetWindowDisplayIndex(m_Window);
  // Without a usable DPI from the display, 96 is scaled by pixels per point: 1080 pixels across
  // 540 points give 192. The guard on the width avoids dividing by zero.
  if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || dpi <= 0.0f)
    dpi = 96.0f * static_cast<float>(m_DrawableWidth) / static_cast<float>(ww > 0 ? ww : 1);
  Screen::SetSize(m_DrawableWidth, m_DrawableHeight, dpi);
}

void SdlBackend::PollEvents(InputQueue& queue) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // Done before Translate, so this event and later ones are translated with the new sizes.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) RefreshSize();
    const bool wasFocused = event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
    const bool refocused = event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
    // Losing focus pauses the sound and gaining it resumes; either event still goes on to the
    // queue's translator.
    if (m_Audio && (wasFocused || refocused)) m_Audio->SetPaused(wasFocused);
    m_Input.Translate(event, queue);
  }
}

// A fixed step is returned uncut. Otherwise the first call has no earlier time and reports 1/60 s.
// The stored time moves on even when the result is cut, so the excess of a long stall is dropped,
// not carried into the next frame.
double SdlBackend::FrameDelta() {
  if (m_FixedStep > 0.0) return m_FixedStep;
  const auto now = std::chrono::steady_clock::now();
  double delta = 1.0 / c_DefaultFrameRate;
  if (m_LastFrame) delta = std::chrono::duration<double>(now - *m_LastFrame).count();
  m_LastFrame = now;
  return delta < Time::c_MaxFrameDelta ? delta : Time::c_MaxFrameDelta;
}

void SdlBackend::Render(World& world) { m_Renderer.Render(world, m_DrawableWidth, m_DrawableHeight); }

void SdlBackend::Present(int targetFrameRate) {
  // Must come before the swap, after which the back buffer's contents are undefined. The request
  // is cleared even if writing fails, leaving the reason in m_CaptureError.
  if (m_Capture) {
    m_CaptureError.clear();
    gles::GlesRenderer::WritePng(*m_Capture, m_DrawableWidth, m_DrawableHeight, m_CaptureError);
    m_Capture.reset();
  }
  SDL_GL_SwapWindow(m_Window);
  if (m_Pace) Pace(targetFrameRate);
}

void SdlBackend::Pace(int targetFrameRate) {
  using Clock = std::chrono::steady_clock;
  const int fps = targetFrameRate > 0 ? targetFrameRate : c_DefaultFrameRate;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  const auto now = Clock::now();
  // After a stall, start counting again instead of rushing to catch up.
  if (m_NextPresent < now - period) m_NextPresent = now;
  // Counts from the previous deadline, not from now, so late wake-ups do not add up. At 60 fps, a
  // deadline of 100 ms reached at 105 gives 116.7, a sleep of 11.7; reached at 120 it is over a
  // period late, so counting restarts and gives 136.7.
  m_NextPresent += period;
  if (m_NextPresent > now) std::this_thread::sleep_until(m_NextPresent);
}

}  // namespace engine::sdl
