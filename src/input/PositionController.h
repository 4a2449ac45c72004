#pragma once
// PositionController: a two-dimensional drag. Every frame of a hold the
// receiver gets the movement since the previous frame, in the authored unit
// and scaled by m_Sensitivity. In SCREEN_PERCENT both axes are measured in
// screen widths.

#include "input/InputController.h"

namespace straddle {

class IPositionController;

class PositionController : public InputController {
public:
  float m_Sensitivity = 1.0f;
  IPositionController* m_PositionController = nullptr;
  Vector3 m_LastPos{0.0f};
  Vector3 m_PosBuffer{0.0f};

  void Describe(Fields& fields) override;
  void Awake() override;
  void OnTouchDown() override;
  void OnTouch() override;
  void OnTouchUp() override;

private:
  Vector3 DragPosition();
};

}  // namespace straddle
