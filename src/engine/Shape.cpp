/*
 * Answers geometric queries on spheres, boxes and capsules: ray hits, moving spheres, overlaps,
 * push-out and bounds. A capsule is treated as a segment with a radius, and box queries are
 * carried out in the box's own frame, entered with the conjugate rotation. A moving sphere becomes
 * a ray against a shape grown by the sphere's radius, so SweepSphere builds on Raycast and its
 * helpers. Ray directions must have unit length, since ray parameters are used as distances.
 * Overlap tests allow a small tolerance, so shapes that just touch count.
 */
#include "engine/Shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float c_Infinity = std::numeric_limits<float>::infinity();
constexpr float c_Parallel = 1e-12f;

float MaxAbs(const Vector3& _V) { return std::max({std::fabs(_V.x), std::fabs(_V.y), std::fabs(_V.z)}); }

// Projects the point onto the line and clamps the parameter to the segment. For A (0,0,0), B
// (4,0,0) and P (5,1,0) it is 20/16, clamped to 1, which gives B. A segment of no length returns
// A.
Vector3 ClosestOnSegment(const Vector3& _P, const Vector3& _A, const Vector3& _B) {
  Vector3 ab = _B - _A;
  float len2 = glm::dot(ab, ab);
  if (len2 <= 0.0f) return _A;
  float t = Mathf::Clamp01(glm::dot(_P - _A, ab) / len2);
  return _A + ab * t;
}

// Squared distance between segments p1-q1 and p2-q2 (closest points by clamped
// parameters, handling degenerate segments).
float SegmentSegmentDistanceSq(const Vector3& _P1, const Vector3& _Q1, const Vector3& _P2, const Vector3& _Q2) {
  Vector3 d1 = _Q1 - _P1, d2 = _Q2 - _P2, r = _P1 - _P2;
  float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0.0f, t = 0.0f;
  // Segments shorter than the threshold are treated as points, which keeps the divisions below
  // away from zero.
  if (a <= c_Parallel && e <= c_Parallel) return glm::dot(r, r);
  if (a <= c_Parallel) {
    t = Mathf::Clamp01(f / e);
  } else {
    float c = glm::dot(d1, r);
    if (e <= c_Parallel) {
      s = Mathf::Clamp01(-c / a);
    } else {
      float b = glm::dot(d1, d2);
      float denom = a * e - b * b;
      // denom is a * e times the squared sine of the angle between the segments. Near zero they
      // are parallel and one s is as good as another for the lines, so 0 is taken and t is fitted
      // to it.
      s = denom > c_Parallel * a * e ? Mathf::Clamp01((b * f - c * e) / denom) : 0.0f;
      t = (b * s + f) / e;
      // If the best t falls off the second segment it is fixed at that end, and s is solved again
      // for the end point; keeping the old s would give too large a distance.
      if (t < 0.0f) {
        t = 0.0f;
        s = Mathf::Clamp01(-c / a);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = Mathf::Clamp01((b - c) / a);
      }
    }
  }
  Vector3 diff = (_P1 + d1 * s) - (_P2 + d2 * t);
  return glm::dot(diff, diff);
}

// Entry distance of a ray into a sphere whose surface it starts outside of.
std::optional<float> RaySphereEntry(const Vector3& _O, const Vector3& _D, const Vector3& _C, float _R) {
  Vector3 oc = _O - _C;
  float b = glm::dot(oc, _D);
  // Solves t * t + 2 * b * t + c = 0. From (-5,0,0) along +x to a sphere of radius 2 at the
  // origin: b is -5, c is 21, h is 4 and the entry t is 5 - 2 = 3.
  float c = glm::dot(oc, oc) - _R * _R;
  float h = b * b - c;
  if (h < 0.0f) return std::nullopt;
  float t = -b - std::sqrt(h);
  // The nearer root lies behind the origin, so there is no entry ahead.
  if (t < 0.0f) return std::nullopt;
  return t;
}

// Entry distance into a capsule, for a ray starting outside it: the nearest
// of the lateral surface (within the segment) and the two end spheres.
std::optional<float> RayCapsuleEntry(const Vector3& _O, const Vector3& _D, const Vector3& _A, const Vector3& _B,
                                     float _R) {
  float best = c_Infinity;
  if (auto t = RaySphereEntry(_O, _D, _A, _R)) best = std::min(best, *t);
  if (auto t = RaySphereEntry(_O, _D, _B, _R)) best = std::min(best, *t);
  Vector3 ab = _B - _A, ao = _O - _A;
  float baba = glm::dot(ab, ab);
  if (baba > 0.0f) {
    float bard = glm::dot(ab, _D), baoa = glm::dot(ab, ao);
    // Zero when the ray runs along the axis; it can then enter only through an end sphere, already
    // tested above.
    float k2 = baba - bard * bard;
    if (k2 > c_Parallel * baba) {
      // The quadratic for the infinite cylinder around the axis, multiplied through by baba so
      // that ab need not be normalized.
      float k1 = baba * glm::dot(_D, ao) - baoa * bard;
      float k0 = baba * glm::dot(ao, ao) - baoa * baoa - _R * _R * baba;
      float h = k1 * k1 - k2 * k0;
      if (h >= 0.0f) {
        float t = (-k1 - std::sqrt(h)) / k2;
        // Position along the axis scaled by its length: 0 at _A, baba at _B. Hits beyond either
        // end lie on the infinite cylinder but not on the capsule.
        float y = baoa + t * bard;
        if (t >= 0.0f && y >= 0.0f && y <= baba) best = std::min(best, t);
      }
    }
  }
  if (best == c_Infinity) return std::nullopt;
  return best;
}

struct SlabResult {
  float tMin;
  float tMax;
  int axis;  // the axis whose slab the ray entered last; -1 when it started inside all
};

// Ray against an axis-aligned box centred at the origin, clipped to [_TMin, _TMax].
std::optional<SlabResult> Slabs(const Vector3& _O, const Vector3& _D, const Vector3& _Half, float _TMin, float _TMax) {
  // Each axis narrows the interval in which the ray is between that pair of faces. For half
  // extents of 1, origin (-3,0.5,0) and direction +x, the x axis gives 2 to 4 and the other two
  // leave it alone.
  SlabResult r{_TMin, _TMax, -1};
  for (int i = 0; i < 3; ++i) {
    // Parallel to these faces: the ray is between them for its whole length or not at all, and
    // dividing by the direction would give infinities or NaN.
    if (std::fabs(_D[i]) < c_Parallel) {
      if (_O[i] < -_Half[i] || _O[i] > _Half[i]) return std::nullopt;
      continue;
    }
    float inv = 1.0f / _D[i];
    float t1 = (-_Half[i] - _O[i]) * inv;
    float t2 = (_Half[i] - _O[i]) * inv;
    // A negative direction meets the far face first; after the swap t1 is the way in.
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > r.tMin) {
      r.tMin = t1;
      r.axis = i;
    }
    r.tMax = std::min(r.tMax, t2);
    if (r.tMin > r.tMax) return std::nullopt;
  }
  return r;
}

// A point inside comes back unchanged, so its difference from the clamped point is zero.
Vector3 ClampToBox(const Vector3& _Local, const Vector3& _Half) { return glm::clamp(_Local, -_Half, _Half); }

// Squared distance from a segment (in the box's frame) to the box: zero when
// it crosses the box, otherwise the minimum of a convex function of the
// segment parameter, found by golden-section search.
float SegmentBoxDistanceSq(const Vector3& _A, const Vector3& _B, const Vector3& _Half) {
  Vector3 ab = _B - _A;
  float len = glm::length(ab);
  // The direction is normalized, so the slab interval runs from 0 to len.
  if (len > 0.0f && Slabs(_A, ab / len, _Half, 0.0f, len)) return 0.0f;
  auto f = [&](float _T) {
    Vector3 p = _A + ab * _T;
    Vector3 d = p - ClampToBox(p, _Half);
    return glm::dot(d, d);
  };
  // With this ratio one of the two samples is still in place after each cut, so a step needs one
  // new evaluation. 48 steps shrink the interval to about 1e-10 of its length.
  constexpr float c_Golden = 0.6180339887f;
  float lo = 0.0f, hi = 1.0f;
  float x1 = hi - c_Golden * (hi - lo), x2 = lo + c_Golden * (hi - lo);
  float f1 = f(x1), f2 = f(x2);
  for (int i = 0; i < 48; ++i) {
    if (f1 <= f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - c_Golden * (hi - lo);
      f1 = f(x1);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + c_Golden * (hi - lo);
      f2 = f(x2);
    }
  }
  // The search only approaches an end of the segment, so both ends are evaluated exactly.
  return std::min({f1, f2, f(0.0f), f(1.0f)});
}

// Separating-axis test of two oriented boxes (the fifteen candidate axes).
bool BoxesOverlap(const Shape& _A, const Shape& _B, float _Tolerance) {
  Vector3 ua[3] = {_A.rotation * Vec::Right, _A.rotation * Vec::Up, _A.rotation * Vec::Forward};
  Vector3 ub[3] = {_B.rotation * Vec::Right, _B.rotation * Vec::Up, _B.rotation * Vec::Forward};
  const Vector3& ea = _A.halfExtents;
  const Vector3& eb = _B.halfExtents;
  float r[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // Axis j of _B expressed in the frame of _A; the tests below reuse these products instead of
      // projecting corners.
      r[i][j] = glm::dot(ua[i], ub[j]);
      absR[i][j] = std::fabs(r[i][j]) + 1e-6f;  // keeps near-parallel edge axes from misleading
    }
  Vector3 d = _B.center - _A.center;
  float t[3] = {glm::dot(d, ua[0]), glm::dot(d, ua[1]), glm::dot(d, ua[2])};
  for (int i = 0; i < 3; ++i) {
    // Half the width of _B along axis i of _A. Two aligned boxes with half extents of 1 and
    // centres 2.5 apart are separated, since 2.5 exceeds 1 + 1.
    float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (std::fabs(t[i]) > ea[i] + rb + _Tolerance) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::fabs(tj) > ra + eb[j] + _Tolerance) return false;
  }
  for (int i = 0; i < 3; ++i) {
    // The axis is the cross product of edge i of _A and edge j of _B, which finds gaps between
    // crossing edges that no face axis shows. It is not normalized; distance and half widths
    // shrink by the same factor.
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      float tl = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::fabs(tl) > ra + rb + _Tolerance) return false;
    }
  }
  // Convex shapes that are apart have a separating axis among these, so finding none means
  // overlap.
  return true;
}

}  // namespace

// Grows with the coordinates because float spacing does: about 1e-6 near the origin, about 1e-4 at
// 100.
float TouchTolerance(const Vector3& _Near) { return 1e-6f * (1.0f + MaxAbs(_Near)); }

Shape Shape::Sphere(const Vector3& _Center, float _Radius) {
  Shape s;
  s.kind = Kind::SPHERE;
  s.center = _Center;
  s.radius = _Radius;
  return s;
}

Shape Shape::Box(const Vector3& _Center, const Quaternion& _Rotation, const Vector3& _HalfExtents) {
  Shape s;
  s.kind = Kind::BOX;
  s.center = _Center;
  // The conjugate used in the box queries is the inverse only for a unit quaternion.
  s.rotation = glm::normalize(_Rotation);
  // A negative half extent would turn the clamping range and the inside tests around.
  s.halfExtents = glm::abs(_HalfExtents);
  return s;
}

Shape Shape::Capsule(const Vector3& _A, const Vector3& _B, float _Radius) {
  Shape s;
  s.kind = Kind::CAPSULE;
  s.a = _A;
  s.b = _B;
  s.center = (_A + _B) * 0.5f;
  s.radius = _Radius;
  return s;
}

// --- Rays -----------------------------------------------------------------------

std::optional<ShapeHit> Shape::Raycast(const Vector3& _Origin, const Vector3& _Direction, float _MaxDistance) const {
  switch (kind) {
    case Kind::SPHERE: {
      // A ray that starts inside reports no hit, which also keeps to the condition of
      // RaySphereEntry.
      if (Vec::SqrMagnitude(_Origin - center) < radius * radius) return std::nullopt;
      auto t = RaySphereEntry(_Origin, _Direction, center, radius);
      if (!t || *t > _MaxDistance) return std::nullopt;
      Vector3 p = _Origin + _Direction * *t;
      return ShapeHit{*t, p, Vec::Normalized(p - center)};
    }
    case Kind::CAPSULE: {
      if (Vec::SqrMagnitude(_Origin - ClosestOnSegment(_Origin, a, b)) < radius * radius) return std::nullopt;
      auto t = RayCapsuleEntry(_Origin, _Direction, a, b, radius);
      if (!t || *t > _MaxDistance) return std::nullopt;
      Vector3 p = _Origin + _Direction * *t;
      // The normal points away from the nearest axis point, which fits the side and the round ends
      // alike.
      return ShapeHit{*t, p, Vec::Normalized(p - ClosestOnSegment(p, a, b))};
    }
    case Kind::BOX: {
      Quaternion inv = glm::conjugate(rotation);
      Vector3 o = inv * (_Origin - center), d = inv * _Direction;
      // The interval is left open behind the origin so that a start inside shows as a negative
      // tMin.
      auto slab = Slabs(o, d, halfExtents, -c_Infinity, c_Infinity);
      // Starting inside (tMin < 0) or facing away: no entry.
      if (!slab || slab->axis < 0 || slab->tMin < 0.0f || slab->tMin > _MaxDistance) return std::nullopt;
      Vector3 n(0.0f);
      // The face entered looks against the ray's travel on that axis.
      n[slab->axis] = d[slab->axis] > 0.0f ? -1.0f : 1.0f;
      return ShapeHit{slab->tMin, _Origin + _Direction * slab->tMin, rotation * n};
    }
  }
  return std::nullopt;
}

// --- Moving spheres -------------------------------------------------------------

std::optional<ShapeHit> Shape::SweepSphere(const Vector3& _Origin, float _Radius, const Vector3& _Direction,
                                           float _MaxDistance) const {
  // Already touching at the start: distance 0, with the normal set against the movement because no
  // contact direction is worked out.
  if (OverlapsSphere(_Origin, _Radius)) return ShapeHit{0.0f, _Origin, -_Direction};
  if (_Radius <= 0.0f) return Raycast(_Origin, _Direction, _MaxDistance);
  switch (kind) {
    case Kind::SPHERE: {
      auto hit = Sphere(center, radius + _Radius).Raycast(_Origin, _Direction, _MaxDistance);
      // The ray met the grown sphere, so the contact is moved back to the real surface. With radii
      // 1 and 0.5 the ray meets radius 1.5 and the point lies 1 from the centre.
      if (hit) hit->point = center + hit->normal * radius;
      return hit;
    }
    case Kind::CAPSULE: {
      auto hit = Capsule(a, b, radius + _Radius).Raycast(_Origin, _Direction, _MaxDistance);
      if (hit) hit->point = ClosestOnSegment(hit->point, a, b) + hit->normal * radius;
      return hit;
    }
    case Kind::BOX: break;
  }
  // The box grown by the radius, with rounded edges and corners.
  Quaternion inv = glm::conjugate(rotation);
  Vector3 o = inv * (_Origin - center), d = inv * _Direction;
  const Vector3& h = halfExtents;
  // This grown box has sharp corners and contains the rounded one, so missing it is a sure miss.
  // Entering it may still pass by the rounding.
  auto slab = Slabs(o, d, h + Vector3(_Radius), 0.0f, _MaxDistance);
  if (!slab) return std::nullopt;
  Vector3 p = o + d * slab->tMin;
  Vector3 side(0.0f);  // -1 / +1 on the axes where p lies beyond the box, else 0
  int outside = 0;
  for (int i = 0; i < 3; ++i) {
    if (p[i] < -h[i]) side[i] = -1.0f;
    if (p[i] > h[i]) side[i] = 1.0f;
    if (side[i] != 0.0f) ++outside;
  }
  float t = slab->tMin;
  // Beyond the box on at most one axis the entry lies on a flat face, where the sharp and the
  // rounded shape agree, and tMin stands.
  if (outside >= 2) {
    // Edge region: the capsule around that edge; corner: the three edges meeting there.
    std::optional<float> best;
    for (int k = 0; k < 3; ++k) {
      // With two axes outside, the edge runs along the remaining one, so the other two are
      // skipped.
      if (outside == 2 && side[k] != 0.0f) continue;
      Vector3 end0 = side * h, end1 = side * h;
      // For an edge the ends span the whole axis. For a corner, end0 is the corner itself and end1
      // the far end of the edge along k.
      end0[k] = outside == 2 ? -h[k] : side[k] * h[k];
      end1[k] = outside == 2 ? h[k] : -side[k] * h[k];
      // The start lies outside these capsules, as this function needs, because the overlap test
      // above already failed.
      auto e = RayCapsuleEntry(o, d, end0, end1, _Radius);
      if (e && *e <= _MaxDistance && (!best || *e < *best)) best = e;
    }
    if (!best) return std::nullopt;
    t = *best;
  }
  Vector3 c = o + d * t;
  // The box point nearest the sphere's centre at contact is the touching point, and the normal
  // runs from it to the centre.
  Vector3 q = ClampToBox(c, h);
  Vector3 n = Vec::Normalized(c - q);
  // If the centre lands on the box itself there is no direction between the two, and the face
  // entered supplies the normal.
  if (n == Vec::Zero && slab->axis >= 0) n[slab->axis] = d[slab->axis] > 0.0f ? -1.0f : 1.0f;
  return ShapeHit{t, center + rotation * q, rotation * n};
}

// --- Overlaps -------------------------------------------------------------------

bool Shape::OverlapsSphere(const Vector3& _Center, float _Radius) const {
  float reach = _Radius + TouchTolerance(_Center);
  // ClosestPoint leaves out the radius of spheres and capsules, so it is added here; a box has
  // none.
  if (kind != Kind::BOX) reach += radius;
  return Vec::SqrMagnitude(_Center - ClosestPoint(_Center)) <= reach * reach;
}

bool Shape::Overlaps(const Shape& _Other) const {
  if (_Other.kind == Kind::SPHERE) return OverlapsSphere(_Other.center, _Other.radius);
  if (kind == Kind::SPHERE) return _Other.OverlapsSphere(center, radius);
  float tolerance = TouchTolerance(center);
  if (kind == Kind::BOX && _Other.kind == Kind::BOX) return BoxesOverlap(*this, _Other, tolerance);
  if (kind == Kind::CAPSULE && _Other.kind == Kind::CAPSULE) {
    float reach = radius + _Other.radius + tolerance;
    return SegmentSegmentDistanceSq(a, b, _Other.a, _Other.b) <= reach * reach;
  }
  // The remaining pair is one box and one capsule, in either order.
  const Shape& box = kind == Kind::BOX ? *this : _Other;
  const Shape& capsule = kind == Kind::BOX ? _Other : *this;
  Quaternion inv = glm::conjugate(box.rotation);
  float reach = capsule.radius + tolerance;
  return SegmentBoxDistanceSq(inv * (capsule.a - box.center), inv * (capsule.b - box.center), box.halfExtents) <=
         reach * reach;
}

// For a sphere or capsule this is the nearest point of its core, the centre or the axis segment,
// not of its surface. A point inside a box is returned as it is.
Vector3 Shape::ClosestPoint(const Vector3& _Point) const {
  switch (kind) {
    case Kind::SPHERE: return center;
    case Kind::CAPSULE: return ClosestOnSegment(_Point, a, b);
    case Kind::BOX: {
      Vector3 local = glm::conjugate(rotation) * (_Point - center);
      return center + rotation * ClampToBox(local, halfExtents);
    }
  }
  return center;
}

// Gives the direction and length by which to move the sphere so that it just touches. There is no
// tolerance here, so a pair that barely counts as overlapping may yield nothing.
std::optional<ShapePenetration> Shape::PushOut(const Vector3& _Center, float _Radius) const {
  if (kind == Kind::BOX) {
    Vector3 local = glm::conjugate(rotation) * (_Center - center);
    const Vector3& h = halfExtents;
    bool inside = std::fabs(local.x) <= h.x && std::fabs(local.y) <= h.y && std::fabs(local.z) <= h.z;
    if (inside) {
      // The centre is in the box: out through the nearest face.
      int axis = 0;
      float least = c_Infinity;
      for (int i = 0; i < 3; ++i) {
        float room = h[i] - std::fabs(local[i]);
        if (room < least) {
          least = room;
          axis = i;
        }
      }
      Vector3 n(0.0f);
      n[axis] = local[axis] >= 0.0f ? 1.0f : -1.0f;
      // The centre must reach the face and then go a radius beyond. With half extents (1,2,3),
      // centre (0.8,0,0) and radius 0.5, the room is 0.2 and the push 0.7 along +x.
      return ShapePenetration{rotation * n, _Radius + least};
    }
    Vector3 d = local - ClampToBox(local, h);
    float dist = glm::length(d);
    if (dist >= _Radius) return std::nullopt;
    return ShapePenetration{rotation * (d / dist), _Radius - dist};
  }
  // Sphere and capsule: the sphere around the core point.
  Vector3 core = kind == Kind::SPHERE ? center : ClosestOnSegment(_Center, a, b);
  Vector3 d = _Center - core;
  float dist = glm::length(d);
  float reach = radius + _Radius;
  if (dist >= reach) return std::nullopt;
  // With the centre on the core there is no direction to take, so up is chosen instead of dividing
  // by almost zero.
  Vector3 n = dist > 1e-9f ? d / dist : Vec::Up;
  return ShapePenetration{n, reach - dist};
}

Aabb Shape::Bounds() const {
  switch (kind) {
    case Kind::SPHERE: return {center - Vector3(radius), center + Vector3(radius)};
    case Kind::CAPSULE: return {glm::min(a, b) - Vector3(radius), glm::max(a, b) + Vector3(radius)};
    case Kind::BOX: {
      glm::mat3 m = glm::mat3_cast(rotation);
      Vector3 e(0.0f);
      // The columns are the box's axes in world space; summing their absolute parts gives the
      // reach along each world axis. A cube of half extent 1 turned 45 degrees about y reaches
      // about 1.41 in x and z.
      for (int col = 0; col < 3; ++col) e += glm::abs(m[col]) * halfExtents[col];
      return {center - e, center + e};
    }
  }
  return {center, center};
}

// A cheap test before an exact sweep, using a sphere around the whole shape. False rules a hit
// out; true only means that one is possible.
bool Shape::MayReach(const Vector3& _Origin, const Vector3& _Direction, float _MaxDistance, float _Radius) const {
  // The same tolerance as the starting overlap test in SweepSphere, so a start that merely touches
  // is not ruled out.
  float bound = _Radius + TouchTolerance(_Origin);
  switch (kind) {
    case Kind::SPHERE: bound += radius; break;
    case Kind::CAPSULE: bound += radius + 0.5f * Vec::Distance(a, b); break;
    case Kind::BOX: bound += glm::length(halfExtents); break;
  }
  Vector3 toCenter = center - _Origin;
  // Clamped to the path, so a shape behind the origin or past the end is measured from that end.
  float along = Mathf::Clamp(glm::dot(toCenter, _Direction), 0.0f, _MaxDistance);
  return Vec::SqrMagnitude(toCenter - _Direction * along) <= bound * bound;
}

}  // namespace engine
