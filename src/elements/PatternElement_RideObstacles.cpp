/*
 * Adds an obstacle test in front of the base ride's frame and steers the bot by the same
 * colliders. Awake must run first, because both uses depend on the mask it builds.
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

bool PatternElement_RideObstacles::TouchesObstacle(Vector3 _FootPos) const {
  return Physics::CheckSphere(_FootPos, c_KillDistance, m_ObstacleMask);
}

void PatternElement_RideObstacles::OnMove(Vector3 _FootPos) {
  // Die() is asked only on a touch, and again on every further frame of contact, so an absorbed
  // death does not cover the next frame.
  if (TouchesObstacle(_FootPos) && m_Player->Die()) {
    DropTiles();
    return;
  }
  PatternElement_Ride::OnMove(_FootPos);
}

bool PatternElement_RideObstacles::BotFootTarget(const Player& _Player, bool _Miss, float& _FootX) const {
  const std::vector<Aabb> obstacles = RideSteering::LayerBounds(GetGameObject(), m_ObstacleMask);
  if (obstacles.empty()) return false;
  if (_Miss) return RideSteering::IntoObstacle(obstacles, _Player.GetRightFootPos().z, _FootX);
  // The factor 1 makes the bot look ahead by its plain m_MoveSpeed.
  _FootX = RideSteering::AvoidObstacles(obstacles, _Player, 1.0f, c_KillDistance);
  return true;
}

}  // namespace straddle
