#pragma once
// PatternElement_Pendulum: a hand grab on a swinging arm. The path is the arc
// the hands follow; the arm, pivoting at its own position, keeps pointing at
// the hands while the player rides it.
//
//   OnMove(p)   the arm's world rotation looks along cross(world x, dir),
//               dir the unit vector from the pivot to p, with world up as the
//               up hint: the arm's local -y then points at the hands, so the
//               arm is modelled hanging down its -y axis from the pivot
//
//   Pass()      after the hand grab's own pass, every m_PassRenderers slot
//               takes the environment look's passed-tile colours (kept as
//               authored in a scene without an environment manager); the
//               player has already been handed on by then

#include <vector>

#include "elements/PatternElement_HandGrab.h"

namespace straddle {

class PatternElement_Pendulum : public PatternElement_HandGrab {
public:
  // One material slot repainted when the element is passed.
  struct PassRenderer {
    Renderer* m_Renderer = nullptr;
    int m_MatIndex = 0;  // among the renderer's materials
    void Describe(Fields& fields);
  };

  void Describe(Fields& fields) override;

  void OnMove(Vector3 pos) override;
  void Pass() override;

  // --- Authored ---
  Transform* m_PendulumTr = nullptr;  // the arm; its position is the pivot
  std::vector<PassRenderer> m_PassRenderers;
};

}  // namespace straddle
