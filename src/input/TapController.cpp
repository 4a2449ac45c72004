/*
 * Answers a touch down by converting the pointer to the chosen unit and passing it to the receiver
 * found in Awake. TapPosition also records the tap in m_PosBuffer, whether or not a receiver
 * exists.
 */
#include "input/TapController.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "input/ITapController.h"

namespace straddle {

STRADDLE_COMPONENT(TapController);

void TapController::Awake() {
  InputController::Awake();
  m_TapController = GetComponent<ITapController>();
  if (!m_TapController) Log::Error("TapController on '" + Name() + "' has no tap receiver on its object");
  m_PosBuffer = Vector3(0.0f);
}

void TapController::OnTouchDown() {
  const Vector3 tap = TapPosition();
  if (m_TapController) m_TapController->OnTap(tap);
}

Vector3 TapController::TapPosition() {
  const Vector3 pixels = TouchPixels();
  switch (m_PositionType) {
    case PositionType::SCREEN_PERCENT:
      // Each axis is divided by its own size, unlike PositionController, so the centre of any
      // screen is (0.5, 0.5).
      m_PosBuffer = Vector3(pixels.x / Screen::Width(), pixels.y / Screen::Height(), 0.0f);
      return m_PosBuffer;
    case PositionType::WORLD:
      m_PosBuffer = Vector3(pixels.x, pixels.y, GetDepth());
      return ScreenToWorld(pixels.x, pixels.y);
    case PositionType::SCREEN: break;
  }
  m_PosBuffer = Vector3(pixels.x, pixels.y, 0.0f);
  return m_PosBuffer;
}

}  // namespace straddle
