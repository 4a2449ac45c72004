#pragma once
// PatternElement_Zipline: a hand grab on a zipline. The hand bar travels with
// the hands, the trolley's wheels spin while the player moves, and the
// cable's colour boundary follows the player.
//
//   OnMove(p)        the bar to p + m_BarOffset (world); each wheel turns
//                    about its own x axis by m_WheelRotSpeed * frame time;
//                    every ProgressiveColor's "_ZPosition" to p.z
//   OnMoveEnded(f)   the hand grab's end of the ride first, then the
//                    boundary 10 units beyond the right foot along z, so the
//                    whole cable shows as passed

#include <vector>

#include "elements/PatternElement_HandGrab.h"

namespace straddle {

class PatternElement_Zipline : public PatternElement_HandGrab {
public:
  // How far past the right foot the colour boundary ends, along world forward.
  static constexpr float c_EndBoundaryDistance = 10.0f;

  void Describe(Fields& fields) override;

  void OnMove(Vector3 pos) override;
  void OnMoveEnded(Vector3 footPos) override;

  // --- Authored ---
  Transform* m_HandBar = nullptr;
  Vector3 m_BarOffset{0.0f};  // world offset of the bar from the hands' point
  std::vector<Transform*> m_Wheels;
  float m_WheelRotSpeed = 0.0f;  // degrees per second
};

}  // namespace straddle
