/*
 * Translates SDL events into engine input events and reduces mouse and touch to a single pointer.
 * m_Source records which device holds that pointer: a press claims it only when it is free, and
 * moves and releases count only from the holder. Positions are converted with the sizes given to
 * SetSizes, so those must be refreshed whenever the window changes. The last position is kept
 * because a press ended by focus loss brings none of its own.
 */
#include "engine/platform/sdl/SdlInput.h"

namespace engine::sdl {

void SdlInput::SetSizes(int _WindowWidth, int _WindowHeight, int _DrawableWidth, int _DrawableHeight) {
  // At least 1 each, because the window sizes are divisors in FromWindow and may be reported as 0.
  m_WindowWidth = _WindowWidth > 0 ? _WindowWidth : 1;
  m_WindowHeight = _WindowHeight > 0 ? _WindowHeight : 1;
  m_DrawableWidth = _DrawableWidth > 0 ? _DrawableWidth : 1;
  m_DrawableHeight = _DrawableHeight > 0 ? _DrawableHeight : 1;
}

// In a 540x960 window with 1080x1920 pixels, both scales are 2 and the point (270, 480) becomes
// (540, 959).
Vector2 SdlInput::FromWindow(int _X, int _Y) const {
  const float sx = static_cast<float>(m_DrawableWidth) / static_cast<float>(m_WindowWidth);
  const float sy = static_cast<float>(m_DrawableHeight) / static_cast<float>(m_WindowHeight);
  // Row _Y from the top is row (height - 1 - _Y) from the bottom.
  return {static_cast<float>(_X) * sx, static_cast<float>(m_DrawableHeight) - 1.0f - static_cast<float>(_Y) * sy};
}

// Touches need no window size: on 1080x1920 pixels, (0.25, 0.25) becomes (270, 1440), with y
// flipped to count from the bottom.
Vector2 SdlInput::FromTouch(float _X, float _Y) const {
  // Touch positions are 0..1 across the window.
  return {_X * static_cast<float>(m_DrawableWidth), (1.0f - _Y) * static_cast<float>(m_DrawableHeight)};
}

// Letters and digits are mapped by their distance from the first of the run, so SDLK_c becomes
// KeyCode::A + 2. This relies on KeyCode listing A to Z and NUM_0 to NUM_9 without gaps, in order.
// Other keys need a case here, or they come out as NONE and are dropped.
KeyCode SdlInput::MapKey(SDL_Keycode _Key) {
  if (_Key >= SDLK_a && _Key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (_Key - SDLK_a));
  if (_Key >= SDLK_0 && _Key <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::NUM_0) + (_Key - SDLK_0));
  switch (_Key) {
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

void SdlInput::TranslateWindowEvent(const SDL_WindowEvent& _Event, InputQueue& _Queue) {
  if (_Event.event == SDL_WINDOWEVENT_FOCUS_LOST) {
    // The release would go to another window: end the press here.
    if (m_Source != Source::NONE) _Queue.PointerUp(m_Last);
    // With the pointer free, a release that still arrives later is ignored, so the game does not
    // get a second one. The release is queued ahead of FOCUS_LOST, so the press ends first.
    m_Source = Source::NONE;
    _Queue.Push({InputEvent::Type::FOCUS_LOST});
  } else if (_Event.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
    _Queue.Push({InputEvent::Type::FOCUS_GAINED});
  }
}

void SdlInput::Translate(const SDL_Event& _Event, InputQueue& _Queue) {
  switch (_Event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (_Event.button.which == SDL_TOUCH_MOUSEID || _Event.button.button != SDL_BUTTON_LEFT) break;
      // A click while a finger holds the pointer is ignored, and so is its release, because the
      // holder is not the mouse.
      if (m_Source != Source::NONE) break;
      m_Source = Source::MOUSE;
      m_Last = FromWindow(_Event.button.x, _Event.button.y);
      _Queue.PointerDown(m_Last);
      break;
    case SDL_MOUSEMOTION:
      // Motion counts only while the mouse holds the pointer, so hovering sends nothing.
      if (_Event.motion.which == SDL_TOUCH_MOUSEID || m_Source != Source::MOUSE) break;
      m_Last = FromWindow(_Event.motion.x, _Event.motion.y);
      _Queue.PointerMove(m_Last);
      break;
    case SDL_MOUSEBUTTONUP:
      if (_Event.button.which == SDL_TOUCH_MOUSEID || _Event.button.button != SDL_BUTTON_LEFT) break;
      if (m_Source != Source::MOUSE) break;
      m_Source = Source::NONE;
      m_Last = FromWindow(_Event.button.x, _Event.button.y);
      _Queue.PointerUp(m_Last);
      break;
    case SDL_FINGERDOWN:
      if (_Event.tfinger.touchId == SDL_MOUSE_TOUCHID || m_Source != Source::NONE) break;
      m_Source = Source::FINGER;
      // Remember which finger pressed. Others that land meanwhile are ignored, and when this one
      // lifts, a finger already resting does not take over: it has to lift and press again.
      m_Finger = _Event.tfinger.fingerId;
      m_Last = FromTouch(_Event.tfinger.x, _Event.tfinger.y);
      _Queue.PointerDown(m_Last);
      break;
    case SDL_FINGERMOTION:
      if (m_Source != Source::FINGER || _Event.tfinger.fingerId != m_Finger) break;
      m_Last = FromTouch(_Event.tfinger.x, _Event.tfinger.y);
      _Queue.PointerMove(m_Last);
      break;
    case SDL_FINGERUP:
      if (m_Source != Source::FINGER || _Event.tfinger.fingerId != m_Finger) break;
      m_Source = Source::NONE;
      m_Last = FromTouch(_Event.tfinger.x, _Event.tfinger.y);
      _Queue.PointerUp(m_Last);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Holding a key makes SDL repeat the down event; only the first one passes.
      if (_Event.key.repeat) break;
      // The keycode follows the keyboard layout, so a letter means the symbol on the key and not
      // its physical place.
      const KeyCode key = MapKey(_Event.key.keysym.sym);
      if (key == KeyCode::NONE) break;
      if (_Event.type == SDL_KEYDOWN) _Queue.KeyDown(key);
      else _Queue.KeyUp(key);
      break;
    }
    case SDL_WINDOWEVENT: TranslateWindowEvent(_Event.window, _Queue); break;
    case SDL_APP_WILLENTERBACKGROUND: _Queue.Push({InputEvent::Type::FOCUS_LOST}); break;
    case SDL_APP_DIDENTERFOREGROUND: _Queue.Push({InputEvent::Type::FOCUS_GAINED}); break;
    case SDL_QUIT: _Queue.Push({InputEvent::Type::QUIT}); break;
    default: break;
  }
}

}  // namespace engine::sdl
