#pragma once
// ISwipeController: the receiver of a SwipeController on the same object.
// Coordinates are in the controller's position unit (pixels, screen widths or
// world x); OnMove gets the movement since the previous frame, already scaled
// by the controller's sensitivity.

namespace straddle {

class ISwipeController {
public:
  virtual ~ISwipeController() = default;

  virtual void OnStartMove(float pos) = 0;
  virtual void OnMove(float offset) = 0;
  virtual void OnEndMove(float pos) = 0;
};

}  // namespace straddle
