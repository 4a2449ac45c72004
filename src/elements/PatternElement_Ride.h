#pragma once
// PatternElement_Ride: the plain ride. The player jumps onto two small
// platforms, one under each foot, and is carried straight ahead on them
// while the finger sets the foot spread; the platforms follow the feet,
// mirrored about the centre line. A plain ride cannot be lost; the rail and
// obstacle rides (PatternElement_RideColliders, PatternElement_RideObstacles)
// add their test to the ride frame.
//
//   Play(player)     an automatic jump to the riding point (the element's
//                    position raised by m_RideTileHeight)
//   OnJump           every frame of the jump: the platforms spread with the
//                    feet
//   OnJumpEnded      the landing: speed lines on, a straight move of
//                    m_EndDistance along +z with input enabled
//   OnMove           the ride frame: colour boundaries at the player's z,
//                    platforms under the feet
//   OnMoveEnded      the end: the passed look finished (PassedLook), hand-over
//   Pass()           speed lines off
//
// The platforms, the track and the shared steps are RideElement's.
// Idle -> jumping -> riding -> ended (hand-over) or lost (platforms fall).

#include "elements/RideElement.h"

namespace straddle {

class PatternElement_Ride : public RideElement {
public:
  void Describe(Fields& fields) override;

  void OnJumpEnded(Vector3 footPos, float jumpHeight) override;
  void OnMoveEnded(Vector3 footPos);

  // --- Authored ---
  float m_EndDistance = 0.0f;
};

}  // namespace straddle
