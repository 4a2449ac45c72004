/*
 * Puts a loss test in front of the plain ride's frame: a downward sphere cast decides whether that
 * frame runs or the player may die. The layer mask found at creation serves both the cast and the
 * bot's search for rails.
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

bool PatternElement_RideColliders::HasRailUnder(Vector3 _FootPos) const {
  RaycastHit hit;
  // For a foot at y 0.5 the sphere's centre starts at 1.5 and travels down to -3.5.
  return Physics::SphereCast(_FootPos + Vec::Up * c_CastHeight, m_Player->GetFootSize(), Vec::Down, hit, c_CastDistance,
                             m_RideMask);
}

void PatternElement_RideColliders::OnMove(Vector3 _FootPos) {
  if (!HasRailUnder(_FootPos) && m_Player->Die()) {
    DropTiles();
    return;
  }
  PatternElement_Ride::OnMove(_FootPos);
}

bool PatternElement_RideColliders::BotFootTarget(const Player& _Player, bool _Miss, float& _FootX) const {
  const std::vector<Aabb> rails = RideSteering::LayerBounds(GetGameObject(), m_RideMask);
  if (rails.empty()) return false;
  const Vector3 foot = _Player.GetRightFootPos();
  if (_Miss) {
    // Inside of every rail: the narrowest stance is then off them all.
    float inner = std::numeric_limits<float>::max();
    for (const Aabb& rail : rails) inner = std::min(inner, rail.min.x);
    // With the innermost rail edge at x 0.5 and a foot size of 0.25, the aim is -0.75.
    _FootX = inner - _Player.GetFootSize() - 1.0f;
    return true;
  }
  return RideSteering::FollowRails(rails, foot, foot.z + RideSteering::LookAhead(_Player, 1.0f), _FootX);
}

}  // namespace straddle
