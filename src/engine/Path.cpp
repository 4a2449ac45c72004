#include "engine/Path.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Log.h"

namespace engine {

namespace {

// Fine enough that the polyline's length and headings match the curve's to
// well under a percent on the bends an authored path has.
constexpr int c_SamplesPerSegment = 32;
// Closer points than this count as one: the spline's knot spacing divides by it.
constexpr float c_SamePointDistance = 1e-4f;
constexpr float c_Degenerate = 1e-6f;

struct PointsWithUps {
  std::vector<Vector3> points;
  std::vector<Vector3> ups;
};

Vector3 UnitUp(const Vector3& upIn) {
  Vector3 up = Vec::Normalized(upIn);
  return Vec::SqrMagnitude(up) > 0.0f ? up : Vec::Up;
}

// Drops repeated neighbours (and, for a loop, a last point repeating the
// first) so every spline segment has a length.
PointsWithUps DistinctControlPoints(const std::vector<Vector3>& points, const std::vector<Vector3>& ups, bool loopIn) {
  bool hasUps = ups.size() == points.size();
  if (!ups.empty() && !hasUps) Log::Warning("Path: up count differs from point count, using +y");
  PointsWithUps out;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (!out.points.empty() && Vec::Distance(out.points.back(), points[i]) < c_SamePointDistance) continue;
    out.points.push_back(points[i]);
    out.ups.push_back(hasUps ? UnitUp(ups[i]) : Vec::Up);
  }
  if (loopIn && out.points.size() > 1 && Vec::Distance(out.points.back(), out.points.front()) < c_SamePointDistance) {
    out.points.pop_back();
    out.ups.pop_back();
  }
  return out;
}

// Control point index, wrapping for a loop; an open path's missing end
// neighbours are mirrored through the end points, so each end heads straight
// at its neighbour.
Vector3 ControlPointAt(const std::vector<Vector3>& points, int index, bool loopIn) {
  int n = static_cast<int>(points.size());
  if (loopIn) return points[static_cast<std::size_t>(((index % n) + n) % n)];
  if (index < 0) return 2.0f * points[0] - points[1];
  if (index >= n) return 2.0f * points[n - 1] - points[n - 2];
  return points[static_cast<std::size_t>(index)];
}

// Centripetal: knots spaced by the square root of the chord length.
float KnotStep(const Vector3& a, const Vector3& b) { return std::sqrt(Vec::Distance(a, b)); }

Vector3 Blend(const Vector3& a, const Vector3& b, float ta, float tb, float t) {
  return (a * (tb - t) + b * (t - ta)) / (tb - ta);
}

// The point u (0..1) of the way from p1 to p2 (Barry and Goldman's pyramid).
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float u) {
  float t0 = 0.0f;
  float t1 = t0 + KnotStep(p0, p1);
  float t2 = t1 + KnotStep(p1, p2);
  float t3 = t2 + KnotStep(p2, p3);
  float t = t1 + (t2 - t1) * u;
  Vector3 a1 = Blend(p0, p1, t0, t1, t);
  Vector3 a2 = Blend(p1, p2, t1, t2, t);
  Vector3 a3 = Blend(p2, p3, t2, t3, t);
  Vector3 b1 = Blend(a1, a2, t0, t2, t);
  Vector3 b2 = Blend(a2, a3, t1, t3, t);
  return Blend(b1, b2, t1, t2, t);
}

Vector3 BlendUp(const Vector3& a, const Vector3& b, float u) {
  Vector3 up = Vec::Normalized(Vec::LerpUnclamped(a, b, u));
  return Vec::SqrMagnitude(up) > 0.0f ? up : a;
}

// Positions and ups along the curve; a loop's last sample repeats its first.
PointsWithUps SampleCurve(const PointsWithUps& control, bool loopIn) {
  const std::vector<Vector3>& points = control.points;
  int n = static_cast<int>(points.size());
  PointsWithUps out;
  if (n == 0) return out;
  bool loop = loopIn && n > 1;
  int segments = loop ? n : n - 1;
  // Fewer than three points make no bend, so their segments stay straight.
  int perSegment = n < 3 ? 1 : c_SamplesPerSegment;
  for (int i = 0; i < segments; ++i) {
    const Vector3& upFrom = control.ups[static_cast<std::size_t>(i)];
    const Vector3& upTo = control.ups[static_cast<std::size_t>((i + 1) % n)];
    for (int k = 0; k < perSegment; ++k) {
      float u = static_cast<float>(k) / static_cast<float>(perSegment);
      out.points.push_back(CatmullRom(ControlPointAt(points, i - 1, loop), ControlPointAt(points, i, loop),
                                      ControlPointAt(points, i + 1, loop), ControlPointAt(points, i + 2, loop), u));
      out.ups.push_back(BlendUp(upFrom, upTo, u));
    }
  }
  std::size_t last = loop ? 0 : static_cast<std::size_t>(n - 1);
  out.points.push_back(points[last]);
  out.ups.push_back(control.ups[last]);
  return out;
}

std::vector<float> RunningLengths(const std::vector<Vector3>& positions) {
  std::vector<float> lengths(positions.size(), 0.0f);
  for (std::size_t i = 1; i < positions.size(); ++i)
    lengths[i] = lengths[i - 1] + Vec::Distance(positions[i - 1], positions[i]);
  return lengths;
}

// Heading at each sample from its neighbours; across a loop's seam the first
// and last samples (the same point) see each other's neighbours.
std::vector<Vector3> Directions(const std::vector<Vector3>& positions, bool loopIn) {
  std::size_t n = positions.size();
  std::vector<Vector3> directions(n, Vec::Forward);
  bool seam = loopIn && n > 2;
  for (std::size_t i = 0; i < n; ++i) {
    const Vector3& here = positions[i];
    const Vector3& before = i > 0 ? positions[i - 1] : (seam ? positions[n - 2] : here);
    const Vector3& after = i + 1 < n ? positions[i + 1] : (seam ? positions[1] : here);
    // Central where it has a length; where a straight path turns right back
    // (a two-point loop), the way ahead.
    for (const Vector3& chord : {after - before, after - here, here - before}) {
      if (Vec::SqrMagnitude(chord) > c_Degenerate * c_Degenerate) {
        directions[i] = Vec::Normalized(chord);
        break;
      }
    }
  }
  return directions;
}

Vector3 AnyPerpendicular(const Vector3& direction) {
  Vector3 n = glm::cross(direction, std::fabs(direction.x) < 0.9f ? Vec::Right : Vec::Forward);
  return Vec::Normalized(n);
}

Vector3 PerpendicularPart(const Vector3& v, const Vector3& direction) {
  return Vec::Normalized(v - direction * glm::dot(v, direction));
}

// Where the direction runs along the up there is no cross product; the
// previous sample's normal carries on instead so the frame does not flip.
std::vector<Vector3> Normals(const std::vector<Vector3>& directions, const std::vector<Vector3>& ups) {
  std::vector<Vector3> normals(directions.size());
  for (std::size_t i = 0; i < directions.size(); ++i) {
    Vector3 n = glm::cross(directions[i], ups[i]);
    if (glm::length(n) < c_Degenerate) n = i > 0 ? PerpendicularPart(normals[i - 1], directions[i]) : Vector3(0.0f);
    if (glm::length(n) < c_Degenerate) n = AnyPerpendicular(directions[i]);
    normals[i] = Vec::Normalized(n);
  }
  return normals;
}

}  // namespace

Path::Path(std::vector<Vector3> points, bool loopIn, std::vector<Vector3> ups)
    : m_Points(std::move(points)), m_Loop(loopIn) {
  PointsWithUps samples = SampleCurve(DistinctControlPoints(m_Points, ups, m_Loop), m_Loop);
  m_Positions = std::move(samples.points);
  m_Distances = RunningLengths(m_Positions);
  m_Directions = Directions(m_Positions, m_Loop);
  m_Normals = Normals(m_Directions, samples.ups);
}

Path::Span Path::Locate(float distance) const {
  float length = Length();
  if (m_Positions.size() < 2 || !(length > 0.0f)) return {};
  float d = m_Loop ? Mathf::Repeat(distance, length) : Mathf::Clamp(distance, 0.0f, length);
  auto after = std::upper_bound(m_Distances.begin(), m_Distances.end(), d);
  std::size_t index = static_cast<std::size_t>(std::max<std::ptrdiff_t>(after - m_Distances.begin() - 1, 0));
  index = std::min(index, m_Positions.size() - 2);
  float span = m_Distances[index + 1] - m_Distances[index];
  return {index, span > 0.0f ? Mathf::Clamp01((d - m_Distances[index]) / span) : 0.0f};
}

Path::Frame Path::FrameAt(float distance) const {
  if (m_Positions.empty()) return {Vec::Zero, Vec::Forward, Vec::Left};
  Span at = Locate(distance);
  std::size_t next = std::min(at.index + 1, m_Positions.size() - 1);
  Frame frame;
  frame.position = Vec::LerpUnclamped(m_Positions[at.index], m_Positions[next], at.fraction);
  frame.direction = Vec::Normalized(Vec::LerpUnclamped(m_Directions[at.index], m_Directions[next], at.fraction));
  if (Vec::SqrMagnitude(frame.direction) == 0.0f) frame.direction = m_Directions[at.index];
  Vector3 normal = Vec::LerpUnclamped(m_Normals[at.index], m_Normals[next], at.fraction);
  frame.normal = PerpendicularPart(normal, frame.direction);
  if (Vec::SqrMagnitude(frame.normal) == 0.0f) frame.normal = m_Normals[at.index];
  return frame;
}

Vector3 Path::GetPointAtDistance(float distance) const { return FrameAt(distance).position; }

Vector3 Path::GetDirectionAtDistance(float distance) const { return FrameAt(distance).direction; }

Vector3 Path::GetNormalAtDistance(float distance) const { return FrameAt(distance).normal; }

Quaternion Path::GetRotationAtDistance(float distance) const {
  Frame frame = FrameAt(distance);
  // The up that the normal implies, exactly perpendicular to the direction.
  return Rot::LookRotation(frame.direction, glm::cross(frame.normal, frame.direction));
}

}  // namespace engine
