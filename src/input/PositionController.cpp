/*
 * Turns pointer positions into start, move and end calls on the receiver found on the same object.
 * OnTouchDown stores the first position, each OnTouch sends the difference from the stored one and
 * replaces it, and OnTouchUp sends the final position. Sensitivity scales the moves alone; start
 * and end are plain positions in the chosen unit.
 */
#include "input/PositionController.h"

#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "input/IPositionController.h"

namespace straddle {

STRADDLE_COMPONENT(PositionController);

void PositionController::Describe(Fields& fields) {
  // Without the base call the fields described by InputController would be left out.
  InputController::Describe(fields);
  fields.Field("m_Sensitivity", m_Sensitivity);
}

void PositionController::Awake() {
  InputController::Awake();
  m_PositionController = GetComponent<IPositionController>();
  if (!m_PositionController)
    Log::Error("PositionController on '" + Name() + "' has no position receiver on its object");
  m_LastPos = Vector3(0.0f);
  m_PosBuffer = Vector3(0.0f);
}

void PositionController::OnTouchDown() {
  m_LastPos = DragPosition();
  if (m_PositionController) m_PositionController->OnStartMove(m_LastPos);
}

void PositionController::OnTouch() {
  m_PosBuffer = DragPosition();
  if (m_PositionController) m_PositionController->OnMove((m_PosBuffer - m_LastPos) * m_Sensitivity);
  m_LastPos = m_PosBuffer;
}

void PositionController::OnTouchUp() {
  m_PosBuffer = DragPosition();
  if (m_PositionController) m_PositionController->OnEndMove(m_PosBuffer);
}

Vector3 PositionController::DragPosition() {
  const Vector3 pixels = TouchPixels();
  switch (m_PositionType) {
    case PositionType::SCREEN_PERCENT: {
      // Both axes in screen widths.
      const float width = static_cast<float>(Screen::Width());
      // Aspect times height gives the width again: on 1080 x 1920 the aspect is 0.5625, so y = 960
      // becomes 960 / 1080, about 0.89.
      const float aspect = m_Camera ? m_Camera->Aspect() : width / static_cast<float>(Screen::Height());
      return Vector3(pixels.x / width, pixels.y / (aspect * static_cast<float>(Screen::Height())), 0.0f);
    }
    case PositionType::WORLD: return ScreenToWorld(pixels.x, pixels.y);
    case PositionType::SCREEN: break;
  }
  return Vector3(pixels.x, pixels.y, 0.0f);
}

}  // namespace straddle
