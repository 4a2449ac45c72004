/*
 * Turns SDL events into the engine's input events, with mouse and touch merged into one pointer.
 * m_Source records which device holds the press, so a second press is ignored until the holder
 * lets go, and m_Last keeps the latest position for releases that carry none. Positions are scaled
 * with the sizes from SetSizes, so the caller has to set those before translating and again
 * whenever they change.
 */
#include "engine/platform/sdl/SdlInput.h"

namespace engine::sdl {

// Sizes of zero or less become 1, which keeps the divisions in FromWindow defined.
void SdlInput::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  m_WindowWidth = windowWidth > 0 ? windowWidth : 1;
  m_WindowHeight = windowHeight > 0 ? windowHeight : 1;
  m_DrawableWidth = drawableWidth > 0 ? drawableWidth : 1;
  m_DrawableHeight = drawableHeight > 0 ? drawableHeight : 1;
}

Vector2 SdlInput::FromWindow(int x, int y) const {
  // With a 400x300 window and an 800x600 drawable both scales are 2, so window point (10, 0)
  // becomes (20, 599).
  const float sx = static_cast<float>(m_DrawableWidth) / static_cast<float>(m_WindowWidth);
  const float sy = static_cast<float>(m_DrawableHeight) / static_cast<float>(m_WindowHeight);
  // Row y from the top is row (height - 1 - y) from the bottom.
  return {static_cast<float>(x) * sx, static_cast<float>(m_DrawableHeight) - 1.0f - static_cast<float>(y) * sy};
}

Vector2 SdlInput::FromTouch(float x, float y) const {
  // Touch positions are 0..1 across the window.
  return {x * static_cast<float>(m_DrawableWidth), (1.0f - y) * static_cast<float>(m_DrawableHeight)};
}

KeyCode SdlInput::MapKey(SDL_Keycode key) {
  // The offset arithmetic needs letters to be consecutive in KeyCode as they are in SDL: SDLK_c is
  // 2 past SDLK_a and so gives KeyCode::A + 2. The digits below follow the same rule from NUM_0.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::NUM_0) + (key - SDLK_0));
  switch (key) {
    case SDLK_SPACE: return KeyCode::SPACE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::RETURN;
    case SDLK_ESCAPE: return KeyCode::ESCAPE;
    case SDLK_BACKSPACE: return KeyCode::BACKSPACE;
    case SDLK_TAB: return KeyCode::TAB;
    case SDLK_LEFT: return KeyCode::LEFT_ARROW;
    case SDLK_RIGHT: return KeyCode::RIGHT_ARROW;
    case SDLK_UP: return KeyCode::UP_ARROW;
    case SDLK_DOWN: return KeyCode::DOWN_ARROW;
    default: return KeyCode::NONE;
  }
}

void SdlInput::TranslateWindowEvent(const SDL_WindowEvent& event, InputQueue& queue) {
  if (event.event == SDL_WINDOWEVENT_FOCUS_LOST) {
    // The release would go to another window: end the press here.
    if (m_Source != Source::NONE) queue.PointerUp(m_Last);
    // With the source cleared, a late button or finger release for this press is dropped, so the
    // queue doesn't get a second PointerUp.
    m_Source = Source::NONE;
    queue.Push({InputEvent::Type::FOCUS_LOST});
  } else if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
    queue.Push({InputEvent::Type::FOCUS_GAINED});
  }
}

void SdlInput::Translate(const SDL_Event& event, InputQueue& queue) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      // A mouse press during a touch is dropped whole: its moves and release fail the MOUSE checks
      // below.
      if (m_Source != Source::NONE) break;
      m_Source = Source::MOUSE;
      m_Last = FromWindow(event.button.x, event.button.y);
      queue.PointerDown(m_Last);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID || m_Source != Source::MOUSE) break;
      m_Last = FromWindow(event.motion.x, event.motion.y);
      queue.PointerMove(m_Last);
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      if (m_Source != Source::MOUSE) break;
      m_Source = Source::NONE;
      m_Last = FromWindow(event.button.x, event.button.y);
      queue.PointerUp(m_Last);
      break;
    case SDL_FINGERDOWN:
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID || m_Source != Source::NONE) break;
      m_Source = Source::FINGER;
      // m_Finger has meaning only while m_Source is FINGER. It is what tells the holding finger
      // from others that land later.
      m_Finger = event.tfinger.fingerId;
      m_Last = FromTouch(event.tfinger.x, event.tfinger.y);
      queue.PointerDown(m_Last);
      break;
    case SDL_FINGERMOTION:
      // Without the id check a second finger would drag the pointer away from the first.
      if (m_Source != Source::FINGER || event.tfinger.fingerId != m_Finger) break;
      m_Last = FromTouch(event.tfinger.x, event.tfinger.y);
      queue.PointerMove(m_Last);
      break;
    case SDL_FINGERUP:
      if (m_Source != Source::FINGER || event.tfinger.fingerId != m_Finger) break;
      m_Source = Source::NONE;
      m_Last = FromTouch(event.tfinger.x, event.tfinger.y);
      queue.PointerUp(m_Last);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (event.key.repeat) break;
      const KeyCode key = MapKey(event.key.keysym.sym);
      // Keys without a mapping stop here, so NONE doesn't reach the queue as a key.
      if (key == KeyCode::NONE) break;
      if (event.type == SDL_KEYDOWN)
        queue.KeyDown(key);
      else
        queue.KeyUp(key);
      break;
    }
    case SDL_WINDOWEVENT: TranslateWindowEvent(event.window, queue); break;
    case SDL_APP_WILLENTERBACKGROUND: queue.Push({InputEvent::Type::FOCUS_LOST}); break;
    case SDL_APP_DIDENTERFOREGROUND: queue.Push({InputEvent::Type::FOCUS_GAINED}); break;
    case SDL_QUIT: queue.Push({InputEvent::Type::QUIT}); break;
    default: break;
  }
}

}  // namespace engine::sdl
