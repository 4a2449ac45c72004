#pragma once
// RideSteering: how the bot of headless runs steers the right foot on the
// ride kinds. Pure geometry over the colliders of one layer under an element;
// the game itself never calls it.
//
//   FootReach        the world x range the right foot can reach now
//   LayerBounds      the boxes of the colliders of a layer under an object
//   OverRails        a foot x above a rail at a given z, nearest the foot
//   FollowRails      the rail ahead, changing over only where rails overlap
//   ClearOfObstacles a foot x that no obstacle near along z blocks, nearest
//                    the foot
//   IntoObstacle     the x of the next obstacle ahead of the foot

#include <vector>

#include "engine/Math.h"
#include "engine/Shape.h"
#include "framework/Straddle.h"

namespace engine {
class GameObject;
}

namespace straddle {

class Player;

class RideSteering {
public:
  // How far ahead, in seconds of riding, the bot looks for what the foot will
  // meet.
  static constexpr float c_LookAheadSeconds = 0.5f;
  // Kept between the foot and a rail's side while changing rails.
  static constexpr float c_RailMargin = 0.1f;
  // Kept between the foot and an obstacle's side, on top of the kill distance.
  static constexpr float c_ObstacleMargin = 0.35f;

  static Vector2 FootReach(const Player& player);
  // Riding at the player's move speed times speedFactor.
  static float LookAhead(const Player& player, float speedFactor);
  static std::vector<Aabb> LayerBounds(const GameObject& root, int mask);

  // False when no rail covers z.
  static bool OverRails(const std::vector<Aabb>& rails, float z, float footX, float& x);
  // Towards the rail at aheadZ, but without leaving the rail the foot is on
  // until the one ahead is under it too. False when no rail is in sight.
  static bool FollowRails(const std::vector<Aabb>& rails, Vector3 foot, float aheadZ, float& x);
  // The obstacles whose z span meets [fromZ, toZ] must leave the foot
  // clearance to their sides. False when they leave no room within reach.
  static bool ClearOfObstacles(const std::vector<Aabb>& obstacles, float fromZ, float toZ, float clearance,
                               Vector2 reach, float footX, float& x);
  // False when no obstacle is left ahead of footZ.
  static bool IntoObstacle(const std::vector<Aabb>& obstacles, float footZ, float& x);

  // The bot's whole obstacle strategy: the widest look ahead that leaves
  // room, then ever nearer ones; the foot stays put when nothing leaves room.
  static float AvoidObstacles(const std::vector<Aabb>& obstacles, const Player& player, float speedFactor,
                              float killDistance);
};

}  // namespace straddle
