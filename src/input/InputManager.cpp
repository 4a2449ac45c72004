/*
 * Polls the pointer once per frame and raises the touch events, with m_IsTouching carrying a touch
 * from one frame to the next.
 */
#include "input/InputManager.h"

#include "engine/ComponentRegistry.h"
#include "engine/Input.h"
#include "engine/UI.h"

namespace straddle {

STRADDLE_COMPONENT(InputManager);

void InputManager::Update() {
  if (!m_InputEnabled) return;
  if (Input::GetPointerDown()) TriggerTouchDown();
  // Tested after the press, so a press refused over the UI stops here, and an accepted one goes on
  // to raise OnTouch or OnTouchUp in the same frame.
  if (!m_IsTouching) return;
  if (Input::GetPointerUp()) {
    TriggerTouchUp();
  } else if (Input::GetPointer()) {
    TriggerTouch();
  }
}

Vector3 InputManager::touchPosition() {
  // While input is disabled a written position survives, which is how a replay supplies its own.
  if (m_InputEnabled) {
    const Vector2 pointer = Input::PointerPosition();
    m_TouchPosition = Vector3(pointer.x, pointer.y, 0.0f);
  }
  return m_TouchPosition;
}

void InputManager::touchPosition(const Vector3& position) { m_TouchPosition = position; }

void InputManager::EnableInputs(bool enabled) { m_InputEnabled = enabled; }

void InputManager::TriggerTouchDown() {
  if (IsPointerOverUIObject()) return;
  m_IsTouching = true;
  OnTouchDown.Invoke();
}

void InputManager::TriggerTouch() { OnTouch.Invoke(); }

void InputManager::TriggerTouchUp() {
  m_IsTouching = false;
  OnTouchUp.Invoke();
}

bool InputManager::IsPointerOverUIObject() const { return UISystem::IsPointerOverUI(); }

}  // namespace straddle
