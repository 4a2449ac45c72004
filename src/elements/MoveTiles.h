#pragma once
// MoveTiles: makes a jump-tile row a moving target. At creation it draws one
// leg duration and one sideways offset from the shared generator (seeded per
// level, so a level's tiles move the same way every time it is played) and
// gives both tiles a MoveTile: the left one swings to +offset and back, the
// right one to -offset and back, in step, so the pair slides together and
// apart in mirror image along x.

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Math.h"
#include "framework/Straddle.h"

namespace straddle {

class JumpTile;

class MoveTiles : public Component {
public:
  void Describe(Fields& fields) override;
  void Awake() override;

  // --- Authored ---
  JumpTile* m_LeftTile = nullptr;
  JumpTile* m_RightTile = nullptr;
  AnimationCurve m_MoveCurve;
  Vector2 m_MoveOffset{0.0f};    // range of the sideways offset
  Vector2 m_MoveDuration{1.0f};  // range of the leg duration, seconds

private:
  static void AddMove(JumpTile& tile, const AnimationCurve& curve, float duration, float offset);
};

}  // namespace straddle
