#pragma once
// Path: a smooth curve in space through authored points, queried by distance.
//
//   Path(points, loop, ups)        build once (when a level loads), query often
//   path.Length()                  along the curve, including the closing stretch of a loop
//   path.Get{Point,Direction,Normal,Rotation}AtDistance(d)
//   path.Get{Point,Direction,Normal,Rotation}AtTime(t)     the same at a 0..1 fraction
//   path.Points() / IsLoop()       what it was built from
//
// The curve is a centripetal Catmull-Rom spline through every point (it
// neither overshoots into loops nor cusps on uneven spacing); two points give
// a straight segment. Building samples it finely into a polyline with running
// lengths, so each query is a binary search and a lerp.
//
// Past the ends an open path stops at its end; a loop wraps around.
// The normal is normalize(cross(direction, up)): with +y up, travelling +z,
// it points to -x, the left. Rotation looks along the direction with the up
// that normal implies. All in the path's own space; callers transform results.

#include <cstddef>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Path {
public:
  Path() = default;
  // ups: one up per point, blended between points; empty means +y everywhere.
  explicit Path(std::vector<Vector3> points, bool loop = false, std::vector<Vector3> ups = {});

  float Length() const { return m_Distances.empty() ? 0.0f : m_Distances.back(); }

  Vector3 GetPointAtDistance(float distance) const;
  Vector3 GetDirectionAtDistance(float distance) const;
  Vector3 GetNormalAtDistance(float distance) const;
  Quaternion GetRotationAtDistance(float distance) const;

  Vector3 GetPointAtTime(float time) const { return GetPointAtDistance(time * Length()); }
  Vector3 GetDirectionAtTime(float time) const { return GetDirectionAtDistance(time * Length()); }
  Vector3 GetNormalAtTime(float time) const { return GetNormalAtDistance(time * Length()); }
  Quaternion GetRotationAtTime(float time) const { return GetRotationAtDistance(time * Length()); }

  const std::vector<Vector3>& Points() const { return m_Points; }
  bool IsLoop() const { return m_Loop; }

private:
  struct Frame {
    Vector3 position;
    Vector3 direction;
    Vector3 normal;
  };
  // Where a distance falls: between sample `index` and the next, `fraction` of the way.
  struct Span {
    std::size_t index = 0;
    float fraction = 0.0f;
  };
  Span Locate(float distance) const;
  Frame FrameAt(float distance) const;

  std::vector<Vector3> m_Points;
  bool m_Loop = false;
  // The sampled polyline, one entry per sample in each.
  std::vector<Vector3> m_Positions;
  std::vector<Vector3> m_Directions;
  std::vector<Vector3> m_Normals;
  std::vector<float> m_Distances;  // from the start to each sample
};

}  // namespace engine
