#pragma once
// PatternElement_RideColliders: a ride whose right foot must stay above the
// rails, the colliders of the "Ride" layer. Each ride frame casts a sphere
// as wide as the player's foot (big shoes widen it) from one unit above the
// foot down to four units below it; no rail kills the player. The left foot
// mirrors the right and is not tested.
//
//   OnMove   rail found: the ride frame; lost: Die(), and when the player
//            really died both platforms fall; an absorbed death rides on

#include "elements/PatternElement_Ride.h"

namespace straddle {

class PatternElement_RideColliders : public PatternElement_Ride {
public:
  static constexpr float c_CastHeight = 1.0f;    // above the foot
  static constexpr float c_CastDistance = 5.0f;  // from there, downwards

  void Awake() override;
  void OnMove(Vector3 footPos) override;
  bool HasRailUnder(Vector3 footPos) const;
  // Over the rail at the z the foot reaches soon; with miss, beside every
  // rail.
  bool BotFootTarget(const Player& player, bool miss, float& footX) const override;

  // --- Computed at creation ---
  int m_RideMask = 0;
};

}  // namespace straddle
