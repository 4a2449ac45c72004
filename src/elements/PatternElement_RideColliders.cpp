/*
 * Adds a losing condition to the plain ride by testing for a rail before each ride frame. The
 * layer mask computed in Awake serves both that test and the bot's search for rails.
 */
#include "elements/PatternElement_RideColliders.h"

#include <algorithm>
#include <limits>

#include "elements/RideSteering.h"
#include "engine/ComponentRegistry.h"
#include "engine/Physics.h"
#include "player/Player.h"

namespace straddle {

STRADDLE_COMPONENT(PatternElement_RideColliders);

void PatternElement_RideColliders::Awake() {
  PatternElement_Ride::Awake();
  m_RideMask = LayerMask::GetMask({"Ride"});
}

bool PatternElement_RideColliders::HasRailUnder(Vector3 footPos) const {
  RaycastHit hit;
  // For a foot at y 2, the sphere's centre starts at y 3 and travels down to y -2.
  return Physics::SphereCast(footPos + Vec::Up * c_CastHeight, m_Player->GetFootSize(), Vec::Down, hit, c_CastDistance,
                             m_RideMask);
}

void PatternElement_RideColliders::OnMove(Vector3 footPos) {
  // Die is called only when the cast finds nothing. If it returns true the base's ride frame is
  // skipped, so the platforms just dropped are not moved under the feet again.
  if (!HasRailUnder(footPos) && m_Player->Die()) {
    DropTiles();
    return;
  }
  PatternElement_Ride::OnMove(footPos);
}

bool PatternElement_RideColliders::BotFootTarget(const Player& player, bool miss, float& footX) const {
  const std::vector<Aabb> rails = RideSteering::LayerBounds(GetGameObject(), m_RideMask);
  if (rails.empty()) return false;
  const Vector3 foot = player.GetRightFootPos();
  if (miss) {
    // Inside of every rail: the narrowest stance is then off them all.
    float inner = std::numeric_limits<float>::max();
    for (const Aabb& rail : rails) inner = std::min(inner, rail.min.x);
    // With the innermost rail edge at x 1.5 and a foot size of 0.25, the target is 1.5 - 0.25 - 1
    // = 0.25.
    footX = inner - player.GetFootSize() - 1.0f;
    return true;
  }
  return RideSteering::FollowRails(rails, foot, foot.z + RideSteering::LookAhead(player, 1.0f), footX);
}

}  // namespace straddle
