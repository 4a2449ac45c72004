#pragma once
// SidePointPath: a level-editing helper that holds a polygon and answers
// whether a point lies inside it. Nothing in play calls it.
//
//   IsInsidePath(p)   (p.x, p.y) against m_PathPolygon; p.z is ignored.
//                     Bounding box first (edges included), then the
//                     even-odd crossing rule.

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "framework/Straddle.h"

namespace straddle {

class SidePointPath : public Component {
public:
  void Describe(Fields& fields) override;

  bool IsInsidePath(Vector3 position) const;

  // --- Authored ---
  std::vector<Vector3> m_PathPoints;   // kept for the editor, read by nothing
  std::vector<Vector2> m_PathPolygon;  // the corners in order; at least one
};

}  // namespace straddle
