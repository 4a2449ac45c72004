#pragma once
// SwipeController: a one-dimensional horizontal swipe. Every frame of a hold
// the receiver gets the horizontal movement since the previous frame, in the
// authored unit and scaled by m_Sensitivity; the frame a touch starts passes 0.

#include "input/InputController.h"

namespace straddle {

class ISwipeController;

class SwipeController final : public InputController {
public:
  float m_Sensitivity = 1.0f;
  ISwipeController* m_SwipeController = nullptr;
  float m_LastPos = 0.0f;
  float m_Pos = 0.0f;
  Vector3 m_PosBuffer{0.0f};

  void Describe(Fields& fields) override;
  void Awake() override;
  void OnTouchDown() override;
  void OnTouch() override;
  void OnTouchUp() override;

private:
  // The pointer's horizontal coordinate in the authored unit.
  float SwipeCoordinate();
};

}  // namespace straddle
