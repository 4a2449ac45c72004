#pragma once
// PatternElement_RideObstacles: a ride whose right foot must keep clear of
// the obstacles, the colliders of the "Obstacle" layer. A foot 0.1 or less
// from an obstacle's surface kills the player. The left foot mirrors the
// right and is not tested.
//
//   OnMove   touched: Die(), and when the player really died both platforms
//            fall; clear, or an absorbed death: the ride frame

#include "elements/PatternElement_Ride.h"

namespace straddle {

class PatternElement_RideObstacles : public PatternElement_Ride {
public:
  static constexpr float c_KillDistance = 0.1f;

  void Awake() override;
  void OnMove(Vector3 footPos) override;
  bool TouchesObstacle(Vector3 footPos) const;
  // Clear of the obstacles the foot reaches soon; with miss, into the next
  // one.
  bool BotFootTarget(const Player& player, bool miss, float& footX) const override;

  // --- Computed at creation ---
  int m_ObstacleMask = 0;
};

}  // namespace straddle
