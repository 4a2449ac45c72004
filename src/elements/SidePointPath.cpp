/*
 * Tests a point's x and y against an authored polygon, a cheap box check sparing far points the
 * walk over the edges.
 */
#include "elements/SidePointPath.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"

namespace straddle {

STRADDLE_COMPONENT(SidePointPath);

void SidePointPath::Describe(Fields& fields) {
  fields.Field("m_PathPoints", m_PathPoints);
  fields.Field("m_PathPolygon", m_PathPolygon).NotEmpty("needs at least one corner");
}

bool SidePointPath::IsInsidePath(Vector3 position) const {
  const float x = position.x;
  const float y = position.y;

  // Needs one corner at least, which Describe demands of authored data.
  Vector2 min = m_PathPolygon.front();
  Vector2 max = min;
  for (const Vector2& corner : m_PathPolygon) {
    min = glm::min(min, corner);
    max = glm::max(max, corner);
  }
  if (x < min.x || x > max.x || y < min.y || y > max.y) return false;

  // Even-odd rule: count the edges crossed by a ray from the point towards +x.
  bool inside = false;
  const size_t count = m_PathPolygon.size();
  // j trails i and starts at the last corner, so the closing edge is tested too.
  for (size_t i = 0, j = count - 1; i < count; j = i++) {
    const Vector2& a = m_PathPolygon[i];
    const Vector2& b = m_PathPolygon[j];
    // Horizontal edges fail this test, so the division below never meets a zero height.
    if ((a.y > y) != (b.y > y)) {
      float edgeX = (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x;
      if (x < edgeX) inside = !inside;
    }
  }
  return inside;
}

}  // namespace straddle
