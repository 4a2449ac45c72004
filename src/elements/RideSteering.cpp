/*
 * Works out where a bot should put its right foot, from collider boxes and the player's reach.
 * LayerBounds gathers the boxes; the rail functions choose an x to stay on, and the obstacle
 * functions an x to avoid or to hit. Nothing is kept between calls. The functions that return bool
 * write _X only when they return true, so a caller's earlier value survives a failure.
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

// Both ends are inclusive, and equal bounds make this a test of a single z.
bool SpansZ(const Aabb& _Box, float _FromZ, float _ToZ) { return _Box.max.z >= _FromZ && _Box.min.z <= _ToZ; }

}  // namespace

Vector2 RideSteering::FootReach(const Player& _Player) {
  const float bodyX = _Player.GetTransform().Position().x;
  return Vector2(bodyX) + _Player.m_FootOffsetRange * Player::c_RefScaleFactor;
}

float RideSteering::LookAhead(const Player& _Player, float _SpeedFactor) {
  return _Player.m_MoveSpeed * _SpeedFactor * c_LookAheadSeconds;
}

std::vector<Aabb> RideSteering::LayerBounds(const GameObject& _Root, int _Mask) {
  std::vector<Aabb> boxes;
  for (const Collider* collider : _Root.GetComponentsInChildren<Collider>())
    if (LayerMask::Contains(_Mask, collider->Layer())) boxes.push_back(collider->Bounds());
  return boxes;
}

bool RideSteering::OverRails(const std::vector<Aabb>& _Rails, float _Z, float _FootX, float& _X) {
  float best = std::numeric_limits<float>::max();
  bool found = false;
  for (const Aabb& rail : _Rails) {
    if (!SpansZ(rail, _Z, _Z)) continue;
    const float middle = (rail.min.x + rail.max.x) * 0.5f;
    // The huge starting value lets the first rail in range win. Distance is measured to a rail's
    // middle, not its edge, and a tie keeps the earlier rail.
    if (std::fabs(middle - _FootX) < std::fabs(best - _FootX)) best = middle;
    found = true;
  }
  if (found) _X = best;
  return found;
}

bool RideSteering::FollowRails(const std::vector<Aabb>& _Rails, Vector3 _Foot, float _AheadZ, float& _X) {
  // Rails at the look-ahead point come first; those at the foot's own z count only when there are
  // none ahead.
  if (!OverRails(_Rails, _AheadZ, _Foot.x, _X) && !OverRails(_Rails, _Foot.z, _Foot.x, _X)) return false;
  const Aabb* holding = nullptr;
  for (const Aabb& rail : _Rails) {
    if (!SpansZ(rail, _Foot.z, _Foot.z) || _Foot.x < rail.min.x || _Foot.x > rail.max.x) continue;
    // Already on a rail that goes on ahead: nothing to hold on to.
    if (SpansZ(rail, _AheadZ, _AheadZ) && _X >= rail.min.x && _X <= rail.max.x) return true;
    holding = &rail;
  }
  if (holding) {
    // At most a quarter of the width per side leaves at least the middle half, so the lower bound
    // cannot pass the upper one. A rail from x 0 to 0.4 gets a margin of 0.1 or less.
    const float margin = std::min(c_RailMargin, (holding->max.x - holding->min.x) * 0.25f);
    _X = std::clamp(_X, holding->min.x + margin, holding->max.x - margin);
  }
  return true;
}

bool RideSteering::ClearOfObstacles(const std::vector<Aabb>& _Obstacles, float _FromZ, float _ToZ, float _Clearance,
                                    Vector2 _Reach, float _FootX, float& _X) {
  auto blocked = [&](float _Candidate) {
    for (const Aabb& box : _Obstacles)
      if (SpansZ(box, _FromZ, _ToZ) && _Candidate > box.min.x - _Clearance && _Candidate < box.max.x + _Clearance)
        return true;
    return false;
  };
  bool found = false;
  // With a box from x 1 to 1.4, a clearance of 0.2 and the foot at 1.1, samples between 0.8 and
  // 1.6 are blocked; the result is about 0.8, the nearer side. On a tie the smaller x stays.
  for (float x = _Reach.x; x <= _Reach.y; x += c_SampleStep) {
    if (blocked(x) || (found && std::fabs(x - _FootX) >= std::fabs(_X - _FootX))) continue;
    _X = x;
    found = true;
  }
  return found;
}

bool RideSteering::IntoObstacle(const std::vector<Aabb>& _Obstacles, float _FootZ, float& _X) {
  float nearest = std::numeric_limits<float>::max();
  for (const Aabb& box : _Obstacles) {
    // With the foot at z 10, a box over z 4 to 9 is behind and skipped, while one over 8 to 11 is
    // still beside the foot and beats one starting at 15.
    if (box.max.z < _FootZ || box.min.z >= nearest) continue;
    nearest = box.min.z;
    _X = (box.min.x + box.max.x) * 0.5f;
  }
  return nearest != std::numeric_limits<float>::max();
}

// Tries ever shorter stretches until one leaves a free x. With the foot at z 100, a look-ahead of
// 8 and a kill distance of 0.1, these are z 99.9 to 108, then to 104, then to 100.
float RideSteering::AvoidObstacles(const std::vector<Aabb>& _Obstacles, const Player& _Player, float _SpeedFactor,
                                   float _KillDistance) {
  const Vector3 foot = _Player.GetRightFootPos();
  const Vector2 reach = FootReach(_Player);
  const float lookAhead = LookAhead(_Player, _SpeedFactor);
  const float clearance = _KillDistance + c_ObstacleMargin;
  float x = foot.x;
  // What is already beside the foot always counts; what is further ahead only
  // while it leaves room.
  for (float share : {1.0f, 0.5f, 0.0f})
    if (ClearOfObstacles(_Obstacles, foot.z - _KillDistance, foot.z + lookAhead * share, clearance, reach, foot.x, x))
      return x;
  // No free x even beside the foot: stay put.
  return foot.x;
}

}  // namespace straddle
