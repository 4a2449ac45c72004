#pragma once
// TutoJumpTile: the tile of a tutorial element, a jump tile with two foot
// marks ("signs") m_Offset left and right of its centre. The player must land
// with the right foot near the right mark.
//
//   InitSigns(offset)   places the marks at -offset and +offset (local x)
//   IsInside(x)         |x - right mark's world x| < m_SignRadius, strictly;
//                       the tile's width and the foot size play no part, so
//                       big shoes do not help
//   Pass()              plays the outline without repainting the tile
//   SetTutoColor        SetColor, then SetColorTop
// The tile never bounces.

#include "elements/JumpTile.h"

namespace straddle {

class TutoJumpTile : public JumpTile {
public:
  void Describe(Fields& fields) override;

  void Pass() override;
  bool IsInside(float x) const override;

  void InitSigns(float offset);
  void SetTutoColor(Color albedo, Color emission);

  // --- Authored ---
  float m_SignRadius = 0.0f;  // hit tolerance around the right mark
  Transform* m_LeftSignTr = nullptr;
  Transform* m_RightSignTr = nullptr;

  // --- Set by InitSigns ---
  float m_Offset = 0.0f;  // the marks' distance from the centre
};

}  // namespace straddle
