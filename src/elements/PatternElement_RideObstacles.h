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
  void OnMove(Vector3 _FootPos) override;
  bool TouchesObstacle(Vector3 _FootPos) const;
  // Clear of the obstacles the foot reaches soon; with _Miss, into the next
  // one.
  bool BotFootTarget(const Player& _Player, bool _Miss, float& _FootX) const override;

  // --- Computed at creation ---
  int m_ObstacleMask = 0;
};

}  // namespace straddle
