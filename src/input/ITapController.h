#pragma once
// ITapController: the receiver of a TapController on the same object. The tap
// position is in the controller's position unit.

#include "engine/Math.h"

namespace straddle {

class ITapController {
public:
  virtual ~ITapController() = default;

  virtual void OnTap(engine::Vector3 pos) = 0;
};

}  // namespace straddle
