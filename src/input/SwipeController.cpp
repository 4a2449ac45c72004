/*
 * Reduces the pointer to one horizontal number and reports its start, its scaled change per touch
 * call and its end to the receiver. OnTouchDown must come before OnTouch, because the first
 * difference is taken against the m_LastPos it stores. A missing receiver is logged once in Awake
 * and skipped afterwards.
 */
#include "input/SwipeController.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "input/ISwipeController.h"

namespace straddle {

STRADDLE_COMPONENT(SwipeController);

void SwipeController::Describe(Fields& fields) {
  InputController::Describe(fields);
  fields.Field("m_Sensitivity", m_Sensitivity);
}

void SwipeController::Awake() {
  InputController::Awake();
  m_SwipeController = GetComponent<ISwipeController>();
  if (!m_SwipeController) Log::Error("SwipeController on '" + Name() + "' has no swipe receiver on its object");
  m_PosBuffer = Vector3(0.0f);
}

void SwipeController::OnTouchDown() {
  m_LastPos = SwipeCoordinate();
  if (m_SwipeController) m_SwipeController->OnStartMove(m_LastPos);
}

void SwipeController::OnTouch() {
  m_Pos = SwipeCoordinate();
  if (m_SwipeController) m_SwipeController->OnMove((m_Pos - m_LastPos) * m_Sensitivity);
  // Moved on even with no receiver, so each offset covers one step and not the whole drag: 100,
  // 110, 125 gives 10 and then 15.
  m_LastPos = m_Pos;
}

void SwipeController::OnTouchUp() {
  m_Pos = SwipeCoordinate();
  if (m_SwipeController) m_SwipeController->OnEndMove(m_Pos);
}

float SwipeController::SwipeCoordinate() {
  const float px = TouchPixels().x;
  switch (m_PositionType) {
    // A fraction of the width: 270 on a 1080 wide screen is 0.25.
    case PositionType::SCREEN_PERCENT: return px / Screen::Width();
    case PositionType::WORLD:
      // Along the screen's bottom row, so the height of the finger does not count.
      m_PosBuffer = Vector3(px, 0.0f, GetDepth());
      return ScreenToWorld(px, 0.0f).x;
    case PositionType::SCREEN: break;
  }
  return px;
}

}  // namespace straddle
