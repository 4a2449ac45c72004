/*
 * Runs the engine on a page's canvas: it opens the WebGL context, renderer and audio, and hooks up
 * the page's callbacks. Input callbacks fire between frames and collect their events in m_Pending,
 * which PollEvents later passes to the engine's queue. Size changes recompute one layout that the
 * canvas, the input mapping and Render share. Losing the context drops the renderer, and Render
 * draws nothing until a new one has been initialised.
 */
#include "engine/platform/web/WebBackend.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "engine/Audio.h"
#include "engine/Haptics.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/platform/gles/Gl.h"
#include "engine/platform/openal/OpenAlOutput.h"

namespace engine::web {
namespace {

// Stands in for the measured time when there is no earlier frame to measure from.
constexpr double c_DefaultFrameSeconds = 1.0 / 60.0;

// JavaScript bodies: clang-format would split its operators (=== into == =).
// clang-format off
EM_JS(double, ViewportWidth, (), { return window.innerWidth || 1; });
EM_JS(double, ViewportHeight, (), { return window.innerHeight || 1; });
// clang-format on

// The CSS safe-area insets are only readable through a styled element.
// JavaScript bodies: clang-format would split its operators (=== into == =).
// clang-format off
EM_JS(void, ReadSafeArea, (float* out), {
  var probe = document.createElement('div');
  probe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;' +
    'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
  document.body.appendChild(probe);
  var style = getComputedStyle(probe);
  var sides = [style.paddingTop, style.paddingRight, style.paddingBottom, style.paddingLeft];
  for (var i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = parseFloat(sides[i]) || 0;
  probe.remove();
});
// clang-format on

template <class Event>
int TouchPoints(const Event& event, TouchPoint* out) {
  // Packs the changed touches to the front of out and returns how many there are. The caller's
  // array must have room for the event's touches; Listen passes 32 slots.
  int count = 0;
  for (int i = 0; i < event.numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event.touches[i];
    // The event also lists fingers that merely rest on the screen. If they were passed on, lifting
    // a second finger would look like the end of the first one's press.
    if (!touch.isChanged) continue;
    out[count++] = {static_cast<long>(touch.identifier), static_cast<double>(touch.targetX),
                    static_cast<double>(touch.targetY)};
  }
  return count;
}

}  // namespace

std::unique_ptr<WebBackend> WebBackend::Create(const std::string& canvas, std::string& error) {
  // The constructor is private, so std::make_unique can't be used here.
  std::unique_ptr<WebBackend> backend(new WebBackend());
  // On failure the half-opened backend is destroyed on return, so the destructor has to cope with
  // a missing context, renderer or audio output.
  if (!backend->Open(canvas, error)) return nullptr;
  return backend;
}

// The order matters: the renderer needs a current context, and the layout must be set before
// Listen lets in events whose positions depend on it. Missing audio doesn't fail the opening, but
// a missing context or renderer does.
bool WebBackend::Open(const std::string& canvas, std::string& error) {
  m_Canvas = canvas;
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;
  attributes.enableExtensionsByDefault = EM_TRUE;
  m_Context = emscripten_webgl_create_context(m_Canvas.c_str(), &attributes);
  // Zero and negative handles both mean that no context was made.
  if (m_Context <= 0) {
    error = "WebGL 2 is not available in this browser";
    return false;
  }
  emscripten_webgl_make_context_current(m_Context);
  m_Renderer = std::make_unique<gles::GlesRenderer>();
  if (!m_Renderer->Init(error)) {
    error = "renderer: " + error;
    return false;
  }
  RefreshSize();
  Listen();
  OpenAudio();
  Haptics::SetOutput(&m_Haptics);
  return true;
}

void WebBackend::OpenAudio() {
  std::string why;
  auto output = openal::OpenAlOutput::Open("", why);
  if (!output) {
    // m_Audio stays null in this case, which is why its users test it first.
    Log::Info("audio: " + why + "; playing silently");
    return;
  }
  m_Audio = std::move(output);
  Audio::SetOutput(m_Audio.get());
}

// Teardown runs from the outside in. The callbacks hold a raw pointer to this object, so they go
// first; the global audio and haptics outputs are withdrawn before the objects behind them die.
// The renderer is reset by hand because members are destroyed after this body, when its context
// would already be gone.
WebBackend::~WebBackend() {
  emscripten_html5_remove_all_event_listeners();
  // The comparison leaves an output that someone else has installed since in place.
  if (m_Audio && Audio::Output() == m_Audio.get()) Audio::SetOutput(nullptr);
  m_Audio.reset();
  if (Haptics::Output() == &m_Haptics) Haptics::SetOutput(nullptr);
  m_Renderer.reset();
  if (m_Context > 0) emscripten_webgl_destroy_context(m_Context);
}

void WebBackend::RefreshSize() {
  const double viewportWidth = ViewportWidth();
  const CanvasLayout layout = WebInput::Fit(viewportWidth, ViewportHeight(), emscripten_get_device_pixel_ratio());
  emscripten_set_element_css_size(m_Canvas.c_str(), layout.cssWidth, layout.cssHeight);
  emscripten_set_canvas_element_size(m_Canvas.c_str(), layout.pixelWidth, layout.pixelHeight);
  // Input must get the same layout as the canvas, or presses would land beside what is drawn.
  m_Input.SetLayout(layout);
  // CSS pixels are 1/96 inch by definition.
  Screen::SetSize(layout.pixelWidth, layout.pixelHeight, static_cast<float>(96.0 * layout.pixelRatio));
  float css[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // top, right, bottom, left
  ReadSafeArea(css);
  // CSS lists the sides from the top clockwise, while SafeAreaInsets takes left, top, right,
  // bottom, hence the index order 3, 0, 1, 2.
  Screen::SetSafeAreaInsets(WebInput::CanvasInsets(layout, viewportWidth, {css[3], css[0], css[1], css[2]}));
}

void WebBackend::Listen() {
  // The lambdas capture nothing, as Emscripten takes plain function pointers; each gets the
  // backend back through the user argument. The object must therefore stay at one address while it
  // listens.
  const char* canvas = m_Canvas.c_str();
  // Returning true keeps each event from the page: no scrolling, pinching,
  // zooming or mouse events made up from touches.
  auto touch = [](int type, const EmscriptenTouchEvent* event, void* user) -> EM_BOOL {
    auto* self = static_cast<WebBackend*>(user);
    TouchPoint points[32];
    const int count = TouchPoints(*event, points);
    // The last branch takes both touchend and touchcancel, so a touch the system interrupts still
    // releases the pointer.
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
      self->m_Input.TouchStart(points, count, self->m_Pending);
    else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE)
      self->m_Input.TouchMove(points, count, self->m_Pending);
    else
      self->m_Input.TouchEnd(points, count, self->m_Pending);
    return EM_TRUE;
  };
  emscripten_set_touchstart_callback(canvas, this, EM_FALSE, touch);
  emscripten_set_touchmove_callback(canvas, this, EM_FALSE, touch);
  emscripten_set_touchend_callback(canvas, this, EM_FALSE, touch);
  emscripten_set_touchcancel_callback(canvas, this, EM_FALSE, touch);

  auto mouse = [](int type, const EmscriptenMouseEvent* event, void* user) -> EM_BOOL {
    auto* self = static_cast<WebBackend*>(user);
    const double x = event->targetX, y = event->targetY;
    // Leaving the canvas counts as releasing button 0, because a release outside it wouldn't reach
    // this callback and the pointer would stay down.
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
      self->m_Input.MouseDown(event->button, x, y, self->m_Pending);
    else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE)
      self->m_Input.MouseMove(x, y, self->m_Pending);
    else
      self->m_Input.MouseUp(type == EMSCRIPTEN_EVENT_MOUSELEAVE ? 0 : event->button, x, y, self->m_Pending);
    return EM_TRUE;
  };
  emscripten_set_mousedown_callback(canvas, this, EM_FALSE, mouse);
  emscripten_set_mousemove_callback(canvas, this, EM_FALSE, mouse);
  emscripten_set_mouseup_callback(canvas, this, EM_FALSE, mouse);
  emscripten_set_mouseleave_callback(canvas, this, EM_FALSE, mouse);
  emscripten_set_wheel_callback(canvas, this, EM_FALSE,
                                [](int, const EmscriptenWheelEvent*, void*) -> EM_BOOL { return EM_TRUE; });

  emscripten_set_visibilitychange_callback(
      this, EM_FALSE, [](int, const EmscriptenVisibilityChangeEvent* event, void* user) -> EM_BOOL {
        static_cast<WebBackend*>(user)->OnVisibility(event->hidden != 0);
        return EM_FALSE;
      });
  // RefreshSize works everything out from the current viewport, so a rotation that fires both this
  // and the orientation callback only repeats the work.
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE,
                                 [](int, const EmscriptenUiEvent*, void* user) -> EM_BOOL {
                                   static_cast<WebBackend*>(user)->RefreshSize();
                                   return EM_FALSE;
                                 });
  emscripten_set_orientationchange_callback(this, EM_FALSE,
                                            [](int, const EmscriptenOrientationChangeEvent*, void* user) -> EM_BOOL {
                                              static_cast<WebBackend*>(user)->RefreshSize();
                                              return EM_FALSE;
                                            });
  // Keeping the loss's default is what lets the browser restore the context.
  emscripten_set_webglcontextlost_callback(canvas, this, EM_FALSE, [](int, const void*, void* user) -> EM_BOOL {
    static_cast<WebBackend*>(user)->OnContextLost();
    return EM_TRUE;
  });
  emscripten_set_webglcontextrestored_callback(canvas, this, EM_FALSE, [](int, const void*, void* user) -> EM_BOOL {
    static_cast<WebBackend*>(user)->OnContextRestored();
    return EM_TRUE;
  });
}

// The listener comes last because it may run a frame at once: by then the release and focus events
// are in m_Pending, the sound is paused or resumed, and the clock is reset.
void WebBackend::OnVisibility(bool hidden) {
  m_Input.VisibilityChanged(hidden, m_Pending);
  if (m_Audio) m_Audio->SetPaused(hidden);
  // The time away is not a frame of play.
  m_LastFrame = -1.0;
  if (m_OnVisibility) m_OnVisibility(hidden);
}

void WebBackend::OnContextLost() {
  // Render checks this flag, so frames that arrive before the restore draw nothing.
  m_Lost = true;
  // Every GL object went with the context. The renderer is let go now,
  // while calls on the lost context are silent no-ops; a new one is made on
  // the restore.
  m_Renderer.reset();
  Log::Warning("web: the WebGL context was lost; waiting for the browser to restore it");
}

void WebBackend::OnContextRestored() {
  // Programs, buffers, textures, meshes and font atlases are made again.
  emscripten_webgl_make_context_current(m_Context);
  // The new renderer is kept local until Init succeeds. If it fails, m_Lost stays true and Render
  // goes on skipping frames.
  auto renderer = std::make_unique<gles::GlesRenderer>();
  std::string error;
  if (!renderer->Init(error)) {
    Log::Error("web: the restored WebGL context cannot draw: " + error);
    return;
  }
  m_Renderer = std::move(renderer);
  m_Lost = false;
  ++m_Restores;
  Log::Info("web: the WebGL context was restored");
}

// The page's events go in before the scripted ones. Clearing the scripted list makes each of them
// arrive once.
void WebBackend::PollEvents(InputQueue& queue) {
  for (const InputEvent& event : m_Pending.Take()) queue.Push(event);
  for (const InputEvent& event : m_Scripted) queue.Push(event);
  m_Scripted.clear();
}

// Returns the seconds since the previous call, held between 0 and Time::c_MaxFrameDelta. If the
// last call was at 10.000 s and now is 10.016 s, the result is 0.016, provided the cap is not
// lower.
double WebBackend::FrameDelta() {
  const double now = emscripten_get_now() / 1000.0;
  double delta = c_DefaultFrameSeconds;
  // A negative m_LastFrame means there is no earlier frame, either at the start or after a
  // visibility change; the default frame length is used then.
  if (m_LastFrame >= 0.0) delta = now - m_LastFrame;
  m_LastFrame = now;
  if (delta < 0.0) delta = 0.0;
  return delta < Time::c_MaxFrameDelta ? delta : Time::c_MaxFrameDelta;
}

void WebBackend::Render(World& world) {
  if (m_Lost || !m_Renderer) return;
  const CanvasLayout& layout = m_Input.Layout();
  m_Renderer->Render(world, layout.pixelWidth, layout.pixelHeight);
}

}  // namespace engine::web
