/*
 * Works out where a bot should put its right foot, using only the x and z extents of collider
 * boxes; height is ignored. LayerBounds gathers the boxes, then one group of functions steers
 * along rails and another round or into obstacles. The search functions return whether they found
 * a target and write xIn only when they did, so callers can chain them or keep an earlier value.
 */
#include "elements/RideSteering.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Transform.h"
#include "player/Player.h"

namespace straddle {
namespace {

// Candidate foot positions are tried this far apart across the reach.
constexpr float c_SampleStep = 0.05f;

// Both ends are inclusive, so a box from z 10 to 12 spans 12 to 15. Equal arguments turn this into
// a test of a single z.
bool SpansZ(const Aabb& box, float fromZ, float toZ) { return box.max.z >= fromZ && box.min.z <= toZ; }

}  // namespace

Vector2 RideSteering::FootReach(const Player& player) {
  const float bodyX = player.GetTransform().Position().x;
  // Shifts the scaled offset range by the body's x: a scaled range of 0.2 to 1.0 with the body at
  // 0.5 gives a reach of 0.7 to 1.5.
  return Vector2(bodyX) + player.m_FootOffsetRange * Player::c_RefScaleFactor;
}

float RideSteering::LookAhead(const Player& player, float speedFactor) {
  return player.m_MoveSpeed * speedFactor * c_LookAheadSeconds;
}

// Copies the bounds as they are at the call, so the boxes do not follow colliders that move later.
std::vector<Aabb> RideSteering::LayerBounds(const GameObject& root, int mask) {
  std::vector<Aabb> boxes;
  for (const Collider* collider : root.GetComponentsInChildren<Collider>())
    if (LayerMask::Contains(mask, collider->Layer())) boxes.push_back(collider->Bounds());
  return boxes;
}

bool RideSteering::OverRails(const std::vector<Aabb>& rails, float z, float footX, float& xIn) {
  // Starts so far away that the first rail at this z always replaces it. After that only a
  // strictly nearer middle wins: for a foot at 0.3, a middle at 0 beats one at 1.
  float best = std::numeric_limits<float>::max();
  bool found = false;
  for (const Aabb& rail : rails) {
    if (!SpansZ(rail, z, z)) continue;
    const float middle = (rail.min.x + rail.max.x) * 0.5f;
    if (std::fabs(middle - footX) < std::fabs(best - footX)) best = middle;
    found = true;
  }
  if (found) xIn = best;
  return found;
}

bool RideSteering::FollowRails(const std::vector<Aabb>& rails, Vector3 foot, float aheadZ, float& xIn) {
  // Prefers the rail at aheadZ and falls back to the one at the foot's own z; with neither, xIn
  // stays unwritten.
  if (!OverRails(rails, aheadZ, foot.x, xIn) && !OverRails(rails, foot.z, foot.x, xIn)) return false;
  const Aabb* holding = nullptr;
  for (const Aabb& rail : rails) {
    if (!SpansZ(rail, foot.z, foot.z) || foot.x < rail.min.x || foot.x > rail.max.x) continue;
    // Already on a rail that goes on ahead: nothing to hold on to.
    if (SpansZ(rail, aheadZ, aheadZ) && xIn >= rail.min.x && xIn <= rail.max.x) return true;
    // The foot is on this rail but the target lies off it or the rail ends before aheadZ, so the
    // foot may lean towards the target without stepping off yet.
    holding = &rail;
  }
  if (holding) {
    // Capping the margin at a quarter of the width keeps the clamp's lower bound from passing its
    // upper one on narrow rails. A rail from 1.0 to 1.2 allows at most 0.05, so a target of 2.0
    // becomes 1.15 when the cap applies.
    const float margin = std::min(c_RailMargin, (holding->max.x - holding->min.x) * 0.25f);
    xIn = std::clamp(xIn, holding->min.x + margin, holding->max.x - margin);
  }
  return true;
}

bool RideSteering::ClearOfObstacles(const std::vector<Aabb>& obstacles, float fromZ, float toZ, float clearance,
                                    Vector2 reach, float footX, float& xIn) {
  // A box from x 0 to 1 with clearance 0.2 blocks everything strictly between -0.2 and 1.2; the
  // limits themselves are free.
  auto blocked = [&](float candidate) {
    for (const Aabb& box : obstacles)
      if (SpansZ(box, fromZ, toZ) && candidate > box.min.x - clearance && candidate < box.max.x + clearance)
        return true;
    return false;
  };
  bool found = false;
  for (float x = reach.x; x <= reach.y; x += c_SampleStep) {
    // Keeps the free sample nearest to footX, which means the least sideways movement. On a tie
    // the earlier sample, with the smaller x, stays.
    if (blocked(x) || (found && std::fabs(x - footX) >= std::fabs(xIn - footX))) continue;
    xIn = x;
    found = true;
  }
  return found;
}

bool RideSteering::IntoObstacle(const std::vector<Aabb>& obstacles, float footZ, float& xIn) {
  float nearest = std::numeric_limits<float>::max();
  for (const Aabb& box : obstacles) {
    // Skips boxes wholly behind the foot and those starting no nearer than the best so far. With
    // the foot at z 10 and boxes at 5 to 9, 14 to 15 and 20 to 21, the middle one is the target; a
    // box the foot is already inside still counts.
    if (box.max.z < footZ || box.min.z >= nearest) continue;
    nearest = box.min.z;
    xIn = (box.min.x + box.max.x) * 0.5f;
  }
  return nearest != std::numeric_limits<float>::max();
}

float RideSteering::AvoidObstacles(const std::vector<Aabb>& obstacles, const Player& player, float speedFactor,
                                   float killDistance) {
  const Vector3 foot = player.GetRightFootPos();
  const Vector2 reach = FootReach(player);
  // The search below tries this distance in full, then half, then none: a look-ahead of 6 checks
  // up to 6, 3 and 0 units past the foot and takes the first that leaves a free x.
  const float lookAhead = LookAhead(player, speedFactor);
  const float clearance = killDistance + c_ObstacleMargin;
  float x = foot.x;
  // What is already beside the foot always counts; what is further ahead only
  // while it leaves room.
  for (float share : {1.0f, 0.5f, 0.0f})
    if (ClearOfObstacles(obstacles, foot.z - killDistance, foot.z + lookAhead * share, clearance, reach, foot.x, x))
      return x;
  // Even the obstacles right beside the foot leave no free sample within reach, so the foot holds
  // its x.
  return foot.x;
}

}  // namespace straddle
