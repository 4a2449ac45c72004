/*
 * Connects a component to the scene's input manager and converts pointer pixels to world points.
 * Awake looks up the manager and the main camera, then subscribes with this as the key; the
 * lambdas reach the virtual hooks, so a subclass overrides those and needs the base Awake to run.
 * OnDestroy unsubscribes by the same key.
 */
#include "input/InputController.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/Fields.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "input/InputManager.h"

namespace straddle {

void InputController::Describe(Fields& fields) { fields.Field("m_PositionType", m_PositionType); }

void InputController::Awake() {
  m_InputManager = InputManager::Instance();
  m_Camera = Camera::Main();
  m_CameraTr = m_Camera ? &m_Camera->GetTransform() : nullptr;
  if (!m_InputManager) return;
  m_InputManager->OnTouchDown.Add(this, [this] { OnTouchDown(); });
  m_InputManager->OnTouch.Add(this, [this] { OnTouch(); });
  m_InputManager->OnTouchUp.Add(this, [this] { OnTouchUp(); });
}

void InputController::OnDestroy() {
  // The manager may go first when the whole scene is torn down.
  if (!m_InputManager) return;
  m_InputManager->OnTouchDown.Remove(this);
  m_InputManager->OnTouch.Remove(this);
  m_InputManager->OnTouchUp.Remove(this);
}

// With the camera at the origin looking along z, an object at (3, 0, 10) gives 10, not its
// straight-line distance of about 10.4.
float InputController::GetDepth() const {
  if (!m_CameraTr) return 0.0f;
  const Vector3 toObject = GetTransform().Position() - m_CameraTr->Position();
  return std::fabs(glm::dot(toObject, m_CameraTr->Forward()));
}

Vector3 InputController::TouchPixels() const {
  return m_InputManager ? m_InputManager->touchPosition() : Vector3(Input::PointerPosition(), 0.0f);
}

Vector3 InputController::ScreenToWorld(float x, float y) const {
  if (!m_Camera) return Vector3(x, y, 0.0f);
  return m_Camera->ScreenToWorldPoint(Vector3(x, y, GetDepth()));
}

}  // namespace straddle
