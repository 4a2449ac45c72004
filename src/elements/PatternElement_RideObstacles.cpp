/*
 * Puts an obstacle test in front of the base ride's frame and gives bots a steering target from
 * the same obstacle layer. The mask built in Awake serves both, so neither may run before it.
 */
#include "elements/PatternElement_RideObstacles.h"

#include "elements/RideSteering.h"
#include "engine/ComponentRegistry.h"
#include "engine/Physics.h"
#include "player/Player.h"

namespace straddle {

STRADDLE_COMPONENT(PatternElement_RideObstacles);

void PatternElement_RideObstacles::Awake() {
  PatternElement_Ride::Awake();
  m_ObstacleMask = LayerMask::GetMask({"Obstacle"});
}

bool PatternElement_RideObstacles::TouchesObstacle(Vector3 footPos) const {
  return Physics::CheckSphere(footPos, c_KillDistance, m_ObstacleMask);
}

void PatternElement_RideObstacles::OnMove(Vector3 footPos) {
  // Die is called only on a touch, and its result decides the rest: false means the player lives
  // and the frame continues below.
  if (TouchesObstacle(footPos) && m_Player->Die()) {
    DropTiles();
    // Skipping the base frame keeps it from placing the falling platforms under the feet again.
    return;
  }
  PatternElement_Ride::OnMove(footPos);
}

bool PatternElement_RideObstacles::BotFootTarget(const Player& player, bool miss, float& footX) const {
  const std::vector<Aabb> obstacles = RideSteering::LayerBounds(GetGameObject(), m_ObstacleMask);
  if (obstacles.empty()) return false;
  if (miss) return RideSteering::IntoObstacle(obstacles, player.GetRightFootPos().z, footX);
  // The speed factor of 1 makes the look-ahead use the player's plain move speed.
  footX = RideSteering::AvoidObstacles(obstacles, player, 1.0f, c_KillDistance);
  return true;
}

}  // namespace straddle
