#pragma once
// TapController: a touch down becomes one OnTap on the receiver, at the tap
// position in the authored unit. Holds and releases are ignored.

#include "input/InputController.h"

namespace straddle {

class ITapController;

class TapController final : public InputController {
public:
  ITapController* m_TapController = nullptr;
  Vector3 m_PosBuffer{0.0f};  // the last tap; for WORLD the unconverted (px, py, depth)

  void Awake() override;
  void OnTouchDown() override;

private:
  Vector3 TapPosition();
};

}  // namespace straddle
