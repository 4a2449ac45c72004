#pragma once
// IPositionController: the receiver of a PositionController on the same
// object. OnMove gets the movement since the previous frame, scaled by the
// controller's sensitivity; the start and end get positions.

#include "engine/Math.h"

namespace straddle {

class IPositionController {
public:
  virtual ~IPositionController() = default;

  virtual void OnStartMove(engine::Vector3 pos) = 0;
  virtual void OnMove(engine::Vector3 offset) = 0;
  virtual void OnEndMove(engine::Vector3 pos) = 0;
};

}  // namespace straddle
