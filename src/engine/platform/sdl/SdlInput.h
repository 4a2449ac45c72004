#pragma once
// SdlInput: SDL events as the engine's input events.
//
//   the primary pointer   the left mouse button, or the first finger down
//                         while nothing else presses; moves are sent only
//                         while it is down (a touch screen has no hover)
//   positions             drawable pixels, origin bottom-left (window points
//                         are scaled on high-DPI screens)
//   keys                  letters, digits, space, return, escape, backspace,
//                         tab, arrows; key repeats are dropped
//   focus                 lost / gained; losing it releases a held pointer
//   close                 QUIT
// Mouse events SDL makes up from touches (and the other way round) are
// ignored, so one finger is never two pointers.

#include <SDL.h>

#include <cstdint>

#include "engine/Input.h"

namespace engine::sdl {

class SdlInput {
public:
  void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  void Translate(const SDL_Event& event, InputQueue& queue);
  bool PointerDown() const { return m_Source != Source::NONE; }

  static KeyCode MapKey(SDL_Keycode key);

private:
  enum class Source { NONE, MOUSE, FINGER };

  Vector2 FromWindow(int x, int y) const;
  Vector2 FromTouch(float x, float y) const;
  void TranslateWindowEvent(const SDL_WindowEvent& event, InputQueue& queue);

  int m_WindowWidth = 1;
  int m_WindowHeight = 1;
  int m_DrawableWidth = 1;
  int m_DrawableHeight = 1;
  Source m_Source = Source::NONE;
  SDL_FingerID m_Finger = 0;
  Vector2 m_Last{0.0f};
};

}  // namespace engine::sdl
