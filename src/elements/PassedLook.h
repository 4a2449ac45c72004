#pragma once
// PassedLook: how an element's track shows that the player has passed it.
// Renderers with a ProgressiveColor carry a colour boundary that moves with
// the player; the others take the environment's passed-tile colours when the
// element ends (a scene without an EnvironmentManager leaves them as they are).
//
//   Build(lists)       at creation: each renderer of the lists, in order,
//                      into one kind; the environment looked up
//   MoveBoundary(at)   every move: the boundaries at the body's z
//   PaintPassed()      the end: the others painted passed
//   Finish(at)         the end of a ride or a lane: painted passed, the
//                      boundaries one unit ahead of the body

#include <initializer_list>
#include <vector>

#include "engine/Math.h"
#include "framework/Straddle.h"

namespace engine {
class Renderer;
}

namespace straddle {

class EnvironmentManager;
class ProgressiveColor;

class PassedLook {
public:
  void Build(std::initializer_list<const std::vector<Renderer*>*> lists);
  void MoveBoundary(Vector3 body) const;
  void PaintPassed() const;
  void Finish(Vector3 body) const;

  std::vector<Renderer*> m_NormalColors;  // the renderers without a ProgressiveColor
  std::vector<ProgressiveColor*> m_ProgressiveColors;
  EnvironmentManager* m_EnvironmentManager = nullptr;
};

}  // namespace straddle
