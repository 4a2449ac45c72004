/*
 * Folds a frame's raw pointer and key events into one shared static state, and works out the
 * screen area that the insets leave free. BeginFrame first ages the flags of the frame before,
 * then applies the new events, and hands back those it keeps no state for. SetSafeAreaInsets moves
 * the screen's revision on, which the layout pass compares to tell that its results are stale.
 */
#include "engine/Input.h"

#include <algorithm>
#include <cstring>

namespace engine {

InputState Input::s_State{};
namespace {
// Indexed by the KeyCode value, so the order must match the enum; the assertion below catches a
// wrong count but not two swapped names.
const char* const c_KeyNames[] = {
    "None", "A",     "B",      "C",      "D",         "E",   "F",         "G",          "H",       "I",        "J", "K",
    "L",    "M",     "N",      "O",      "P",         "Q",   "R",         "S",          "T",       "U",        "V", "W",
    "X",    "Y",     "Z",      "0",      "1",         "2",   "3",         "4",          "5",       "6",        "7", "8",
    "9",    "Space", "Return", "Escape", "Backspace", "Tab", "LeftArrow", "RightArrow", "UpArrow", "DownArrow"};
static_assert(sizeof(c_KeyNames) / sizeof(c_KeyNames[0]) == static_cast<size_t>(KeyCode::COUNT));
}  // namespace

const char* KeyName(KeyCode key) {
  int i = static_cast<int>(key);
  return i >= 0 && i < static_cast<int>(KeyCode::COUNT) ? c_KeyNames[i] : "None";
}

KeyCode KeyFromName(const std::string& name) {
  // The match is exact and case-sensitive. An unknown name gives NONE, the same result as "None".
  for (int i = 0; i < static_cast<int>(KeyCode::COUNT); ++i)
    if (name == c_KeyNames[i]) return static_cast<KeyCode>(i);
  return KeyCode::NONE;
}

std::vector<InputEvent> Input::BeginFrame(std::vector<InputEvent> events) {
  InputState& s = s_State;
  // A press that began last frame and was not released is held now.
  s.pointerHeld = (s.pointerHeld || s.pointerDown) && !s.pointerUp;
  s.pointerDown = false;
  s.pointerUp = false;
  for (int i = 0; i < static_cast<int>(KeyCode::COUNT); ++i) {
    s.keyHeld[i] = s.keyHeld[i] || s.keyDown[i];
    s.keyDown[i] = false;
    s.keyUp[i] = false;
  }
  std::vector<InputEvent> appEvents;
  for (const InputEvent& e : events) {
    switch (e.type) {
      case InputEvent::Type::POINTER_DOWN:
        s.pointerDown = true;
        s.pointerPosition = e.position;
        break;
      case InputEvent::Type::POINTER_MOVE: s.pointerPosition = e.position; break;
      case InputEvent::Type::POINTER_UP:
        s.pointerUp = true;
        s.pointerPosition = e.position;
        break;
      case InputEvent::Type::KEY_DOWN: s.keyDown[Index(e.key)] = true; break;
      case InputEvent::Type::KEY_UP: s.keyUp[Index(e.key)] = true; break;
      default: appEvents.push_back(e); break;
    }
  }
  // What went up this frame is no longer held.
  if (s.pointerUp) s.pointerHeld = false;
  for (int i = 0; i < static_cast<int>(KeyCode::COUNT); ++i)
    if (s.keyUp[i]) s.keyHeld[i] = false;
  return appEvents;
}

void Input::Reset() { s_State = InputState{}; }

}  // namespace engine

namespace engine {

void Screen::SetSafeAreaInsets(const SafeAreaInsets& insets) {
  const SafeAreaInsets clamped = {std::max(0.0f, insets.left), std::max(0.0f, insets.top), std::max(0.0f, insets.right),
                                  std::max(0.0f, insets.bottom)};
  // Compared after clamping, so going from 0 to -5 leaves the revision alone.
  if (!(clamped == s_SafeArea)) ++s_Revision;
  s_SafeArea = clamped;
}

Rect Screen::SafeArea() {
  const Vector2 size(static_cast<float>(s_Width), static_cast<float>(s_Height));
  // The origin is bottom-left: a height of 1920 with top 100 and bottom 50 gives y from 50 to
  // 1820.
  Rect area{{s_SafeArea.left, s_SafeArea.bottom}, {size.x - s_SafeArea.right, size.y - s_SafeArea.top}};
  // Insets larger than the screen would turn the rect inside out: width 1080 with 600 on both
  // sides gives min 600 and max 480, which is raised to 600, an empty width.
  area.max = glm::max(area.max, area.min);
  return area;
}

}  // namespace engine
