#pragma once
// Input: what the finger and the keyboard did this frame.
//
// The backend pushes raw events into the InputQueue; at the start of every
// frame the engine folds them into this frame's state:
//   GetPointerDown / GetPointer / GetPointerUp    the primary pointer (mouse or first touch)
//   PointerPosition                               in pixels, origin bottom-left
//   GetKeyDown / GetKey / GetKeyUp                keyboard (development keys)
// A press and release within one frame reports both down and up.

#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class KeyCode {
  NONE = 0,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  NUM_0,
  NUM_1,
  NUM_2,
  NUM_3,
  NUM_4,
  NUM_5,
  NUM_6,
  NUM_7,
  NUM_8,
  NUM_9,
  SPACE,
  RETURN,
  ESCAPE,
  BACKSPACE,
  TAB,
  LEFT_ARROW,
  RIGHT_ARROW,
  UP_ARROW,
  DOWN_ARROW,
  COUNT
};

// "R", "Space", "RightArrow" and the like, for logs and command lines.
const char* KeyName(KeyCode key);
KeyCode KeyFromName(const std::string& name);

struct InputEvent {
  enum class Type { POINTER_DOWN, POINTER_MOVE, POINTER_UP, KEY_DOWN, KEY_UP, FOCUS_LOST, FOCUS_GAINED, QUIT };
  Type type = Type::POINTER_MOVE;
  Vector2 position{0.0f};  // pointer events, pixels
  KeyCode key = KeyCode::NONE;
};

class InputQueue {
public:
  void Push(const InputEvent& event) { m_Events.push_back(event); }
  void PointerDown(Vector2 position) { Push({InputEvent::Type::POINTER_DOWN, position}); }
  void PointerMove(Vector2 position) { Push({InputEvent::Type::POINTER_MOVE, position}); }
  void PointerUp(Vector2 position) { Push({InputEvent::Type::POINTER_UP, position}); }
  void KeyDown(KeyCode key) { Push({InputEvent::Type::KEY_DOWN, {}, key}); }
  void KeyUp(KeyCode key) { Push({InputEvent::Type::KEY_UP, {}, key}); }
  std::vector<InputEvent> Take() {
    std::vector<InputEvent> events;
    events.swap(m_Events);
    return events;
  }
  bool Empty() const { return m_Events.empty(); }

private:
  std::vector<InputEvent> m_Events;
};

struct InputState {
  bool pointerDown = false;
  bool pointerHeld = false;
  bool pointerUp = false;
  Vector2 pointerPosition{0.0f};
  bool keyDown[static_cast<int>(KeyCode::COUNT)] = {};
  bool keyHeld[static_cast<int>(KeyCode::COUNT)] = {};
  bool keyUp[static_cast<int>(KeyCode::COUNT)] = {};
};

class Input {
public:
  static bool GetPointerDown() { return s_State.pointerDown; }
  static bool GetPointer() { return s_State.pointerHeld || s_State.pointerDown; }
  static bool GetPointerUp() { return s_State.pointerUp; }
  static Vector2 PointerPosition() { return s_State.pointerPosition; }

  static bool GetKeyDown(KeyCode key) { return s_State.keyDown[Index(key)]; }
  static bool GetKey(KeyCode key) { return s_State.keyHeld[Index(key)] || s_State.keyDown[Index(key)]; }
  static bool GetKeyUp(KeyCode key) { return s_State.keyUp[Index(key)]; }

  // Frame-loop side: fold this frame's events into the state. Focus and quit
  // events are returned for the app to act on.
  static std::vector<InputEvent> BeginFrame(std::vector<InputEvent> events);
  static void Reset();

private:
  static int Index(KeyCode key) { return static_cast<int>(key); }
  static InputState s_State;
};

// The drawable area in pixels; the backend keeps it current.
// The parts of the screen that notches, rounded corners and system bars cover,
// in pixels from each edge.
struct SafeAreaInsets {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  bool operator==(const SafeAreaInsets&) const = default;
};

class Screen {
public:
  static int Width() { return s_Width; }
  static int Height() { return s_Height; }
  static float Dpi() { return s_Dpi; }
  static void SetSize(int width, int height, float dpi = 160.0f) {
    if (width != s_Width || height != s_Height) ++s_Revision;
    s_Width = width;
    s_Height = height;
    s_Dpi = dpi;
  }
  // The platform's safe area: 0 on the desktop; a phone or browser backend
  // sets it (from CSS env(safe-area-inset-*) on the web) whenever it changes.
  // Negative insets count as 0. Widgets with safeArea lay out inside it.
  static void SetSafeAreaInsets(const SafeAreaInsets& insets);
  static const SafeAreaInsets& GetSafeAreaInsets() { return s_SafeArea; }
  // The screen without the insets, pixels from the bottom-left (never negative in size).
  static Rect SafeArea();
  // Moves on whenever the size or the safe area changes: what was worked out
  // from them (widget frames, layout) is stale once it differs.
  static unsigned Revision() { return s_Revision; }

private:
  static inline SafeAreaInsets s_SafeArea{};
  static inline int s_Width = 1080;
  static inline int s_Height = 1920;
  static inline float s_Dpi = 160.0f;
  static inline unsigned s_Revision = 1;
};

}  // namespace engine
