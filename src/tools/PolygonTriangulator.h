#pragma once
// PolygonTriangulator: constrained Delaunay triangulation of a polygon with holes.
//
//   PolygonRing            one closed ring: 3D points and, beside them, their UVs
//   PolygonTriangulation   vertices, triangles (three indices each), UVs
//   Triangulate(outline, holes)
//
// Promises the terrain simplification relies on:
//   - no point is added or moved: every returned vertex is one of the input
//     points, bit for bit;
//   - a ring whose first point is repeated at its end is taken as closed, and
//     so is one that is not.
// The polygon is laid out in the plane of its UVs (the caller's flattening of
// it), so a ring that is not flat in 3D still triangulates without folds.
// Triangles wind counter-clockwise in that plane. A point counts as inside
// when an odd number of rings enclose it, so a ring filed as outline or as
// hole by mistake still gives the right area. Points with equal UVs are one
// vertex: the first of them is returned.

#include <span>
#include <stdexcept>
#include <vector>

#include "tools/Types.h"

namespace tools {

struct PolygonRing {
  std::vector<Vector3> m_Points;
  std::vector<Vector2> m_Uvs;  // one per point
};

struct PolygonTriangulation {
  std::vector<Vector3> m_Vertices;
  std::vector<int> m_Triangles;
  std::vector<Vector2> m_Uvs;
};

// Rings that cross each other away from their points cannot be triangulated
// without adding points.
class TriangulationError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class PolygonTriangulator {
public:
  static PolygonTriangulation Triangulate(const PolygonRing& outline, std::span<const PolygonRing> holes);
};

}  // namespace tools
