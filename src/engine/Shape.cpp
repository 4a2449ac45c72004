/*
 * Answers ray, moving-sphere, overlap and push-out queries on spheres, capsules and oriented
 * boxes. Box queries against rays and spheres turn their input into the box's own frame with the
 * conjugate rotation, work there axis by axis, and turn normals and points back. A moving sphere
 * is handled as a ray from its centre against the shape grown by its radius, so SweepSphere builds
 * on Raycast for round shapes and on the slab and capsule helpers for boxes. The overlap tests
 * share one rounding margin, TouchTolerance. Distances along a ray are right only for unit-length
 * directions.
 */
#include "engine/Shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float c_Infinity = std::numeric_limits<float>::infinity();
// Cut-off below which a direction or a length counts as zero. Some uses scale it by the squared
// lengths involved, so the test doesn't depend on the size of the shape.
constexpr float c_Parallel = 1e-12f;

float MaxAbs(const Vector3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// Projects p on the line and clamps the parameter to the ends. A segment of no length answers a,
// which also avoids dividing by zero.
Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
  Vector3 ab = b - a;
  float len2 = glm::dot(ab, ab);
  if (len2 <= 0.0f) return a;
  float t = Mathf::Clamp01(glm::dot(p - a, ab) / len2);
  return a + ab * t;
}

// Squared distance between segments p1-q1 and p2-q2 (closest points by clamped
// parameters, handling degenerate segments).
float SegmentSegmentDistanceSq(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2) {
  // s runs along the first segment and t along the second, both 0 to 1. For (0,0,0)-(2,0,0) and
  // (3,1,0)-(3,4,0), s comes to 1.5 and clamps to 1, t comes to -1/3 and clamps to 0, and the
  // squared distance is 2.
  Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0.0f, t = 0.0f;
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
      // Parallel segments make denom vanish, so s starts at 0 and t follows from it. Whenever t
      // has to be clamped, s must be solved again for that end, or the pair would not be the
      // closest.
      s = denom > c_Parallel * a * e ? Mathf::Clamp01((b * f - c * e) / denom) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        s = Mathf::Clamp01(-c / a);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = Mathf::Clamp01((b - c) / a);
      }
    }
  }
  Vector3 diff = (p1 + d1 * s) - (p2 + d2 * t);
  return glm::dot(diff, diff);
}

// Entry distance of a ray into a sphere whose surface it starts outside of.
std::optional<float> RaySphereEntry(const Vector3& o, const Vector3& d, const Vector3& cIn, float r) {
  // With d of unit length the quadratic's leading factor is 1, and the smaller root is the entry.
  // From 5 away straight at a sphere of radius 1: b = -5, c = 24, h = 1, t = 4. A negative root
  // means the sphere lies behind the start.
  Vector3 oc = o - cIn;
  float b = glm::dot(oc, d);
  float c = glm::dot(oc, oc) - r * r;
  float h = b * b - c;
  if (h < 0.0f) return std::nullopt;
  float t = -b - std::sqrt(h);
  if (t < 0.0f) return std::nullopt;
  return t;
}

// Entry distance into a capsule, for a ray starting outside it: the nearest
// of the lateral surface (within the segment) and the two end spheres.
std::optional<float> RayCapsuleEntry(const Vector3& o, const Vector3& d, const Vector3& a, const Vector3& b, float r) {
  float best = c_Infinity;
  if (auto t = RaySphereEntry(o, d, a, r)) best = std::min(best, *t);
  if (auto t = RaySphereEntry(o, d, b, r)) best = std::min(best, *t);
  Vector3 ab = b - a, ao = o - a;
  float baba = glm::dot(ab, ab);
  if (baba > 0.0f) {
    float bard = glm::dot(ab, d), baoa = glm::dot(ab, ao);
    // k2, k1 and k0 are the quadratic of the infinite cylinder around the axis, multiplied through
    // by baba to avoid a square root. A ray nearly parallel to the axis makes k2 vanish, and then
    // the end spheres alone decide.
    float k2 = baba - bard * bard;
    if (k2 > c_Parallel * baba) {
      float k1 = baba * glm::dot(d, ao) - baoa * bard;
      float k0 = baba * glm::dot(ao, ao) - baoa * baoa - r * r * baba;
      float h = k1 * k1 - k2 * k0;
      if (h >= 0.0f) {
        float t = (-k1 - std::sqrt(h)) / k2;
        // Position along the axis, also scaled by baba: 0 is at a and baba is at b. Hits outside
        // that range belong to the cylinder's extension, not to the capsule.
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

// Ray against an axis-aligned box centred at the origin, clipped to [tMin, tMax].
std::optional<SlabResult> Slabs(const Vector3& o, const Vector3& d, const Vector3& half, float tMin, float tMax) {
  // Narrows the interval in which the ray is between both planes of each axis. It is empty, and
  // the box missed, once the latest entry passes the earliest exit. With half 1, start (-3, 0.5,
  // 0) and direction +x, x gives 2 to 4, and y and z don't limit it.
  SlabResult r{tMin, tMax, -1};
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of planes can't cross them: it is either between them all along
    // or misses the box. Dividing by d[i] here could give infinities or NaN.
    if (std::fabs(d[i]) < c_Parallel) {
      if (o[i] < -half[i] || o[i] > half[i]) return std::nullopt;
      continue;
    }
    float inv = 1.0f / d[i];
    float t1 = (-half[i] - o[i]) * inv;
    float t2 = (half[i] - o[i]) * inv;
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

Vector3 ClampToBox(const Vector3& local, const Vector3& half) { return glm::clamp(local, -half, half); }

// Squared distance from a segment (in the box's frame) to the box: zero when
// it crosses the box, otherwise the minimum of a convex function of the
// segment parameter, found by golden-section search.
float SegmentBoxDistanceSq(const Vector3& a, const Vector3& b, const Vector3& half) {
  Vector3 ab = b - a;
  float len = glm::length(ab);
  // A crossing is settled exactly first, since the search below would only come close to zero. The
  // slab test needs a unit direction, hence the division by len and the limit at len.
  if (len > 0.0f && Slabs(a, ab / len, half, 0.0f, len)) return 0.0f;
  auto f = [&](float t) {
    Vector3 p = a + ab * t;
    Vector3 d = p - ClampToBox(p, half);
    return glm::dot(d, d);
  };
  // With the golden ratio one of the two probes can be reused each round, so a round costs one
  // evaluation. After 48 rounds the bracket is about 1e-10 of the segment, finer than a float can
  // tell near 1.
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
  // The ends are measured too, because the search merely closes in on them when the minimum lies
  // there.
  return std::min({f1, f2, f(0.0f), f(1.0f)});
}

// Separating-axis test of two oriented boxes (the fifteen candidate axes).
bool BoxesOverlap(const Shape& a, const Shape& b, float tolerance) {
  Vector3 ua[3] = {a.rotation * Vec::Right, a.rotation * Vec::Up, a.rotation * Vec::Forward};
  Vector3 ub[3] = {b.rotation * Vec::Right, b.rotation * Vec::Up, b.rotation * Vec::Forward};
  const Vector3& ea = a.halfExtents;
  const Vector3& eb = b.halfExtents;
  float r[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // The axes of b as seen from a. With these products the later projections need no further
      // world-space vectors.
      r[i][j] = glm::dot(ua[i], ub[j]);
      absR[i][j] = std::fabs(r[i][j]) + 1e-6f;  // keeps near-parallel edge axes from misleading
    }
  Vector3 d = b.center - a.center;
  float t[3] = {glm::dot(d, ua[0]), glm::dot(d, ua[1]), glm::dot(d, ua[2])};
  // Face axes of a: the centres' distance along the axis against the sum of both half sizes
  // projected on it. Two aligned boxes of half size 1 with centres 3 apart in x are separated
  // here, as 3 > 1 + 1. One axis with a gap is enough to answer false.
  for (int i = 0; i < 3; ++i) {
    float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (std::fabs(t[i]) > ea[i] + rb + tolerance) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::fabs(tj) > ra + eb[j] + tolerance) return false;
  }
  // Cross products of one edge from each box, which find gaps between crossing edges that no face
  // axis shows. Parallel edges give a product near zero, so both sides of the comparison shrink to
  // rounding noise; the small addition in absR keeps that noise from passing for a gap.
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      float tl = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::fabs(tl) > ra + rb + tolerance) return false;
    }
  }
  return true;
}

}  // namespace

// The added 1 keeps a margin of 1e-6 at the origin, where a purely relative one would vanish. With
// a largest coordinate of 99 it is 1e-4.
float TouchTolerance(const Vector3& near) { return 1e-6f * (1.0f + MaxAbs(near)); }

Shape Shape::Sphere(const Vector3& centerIn, float radiusIn) {
  Shape s;
  s.kind = Kind::SPHERE;
  s.center = centerIn;
  s.radius = radiusIn;
  return s;
}

Shape Shape::Box(const Vector3& centerIn, const Quaternion& rotation, const Vector3& halfExtents) {
  Shape s;
  s.kind = Kind::BOX;
  s.center = centerIn;
  // The other methods use the conjugate as the inverse, which holds only for a unit quaternion.
  // Half extents are made non-negative because clamping to -h..h needs its bounds in order.
  s.rotation = glm::normalize(rotation);
  s.halfExtents = glm::abs(halfExtents);
  return s;
}

Shape Shape::Capsule(const Vector3& a, const Vector3& b, float radiusIn) {
  Shape s;
  s.kind = Kind::CAPSULE;
  s.a = a;
  s.b = b;
  s.center = (a + b) * 0.5f;
  s.radius = radiusIn;
  return s;
}

// --- Rays -----------------------------------------------------------------------

std::optional<ShapeHit> Shape::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance) const {
  switch (kind) {
    case Kind::SPHERE: {
      // The helper expects a start outside, so inside starts are turned away first. A start on the
      // surface passes this strict test and, heading inward, hits at distance 0.
      if (Vec::SqrMagnitude(origin - center) < radius * radius) return std::nullopt;
      auto t = RaySphereEntry(origin, direction, center, radius);
      if (!t || *t > maxDistance) return std::nullopt;
      Vector3 p = origin + direction * *t;
      return ShapeHit{*t, p, Vec::Normalized(p - center)};
    }
    case Kind::CAPSULE: {
      if (Vec::SqrMagnitude(origin - ClosestOnSegment(origin, a, b)) < radius * radius) return std::nullopt;
      auto t = RayCapsuleEntry(origin, direction, a, b, radius);
      if (!t || *t > maxDistance) return std::nullopt;
      Vector3 p = origin + direction * *t;
      return ShapeHit{*t, p, Vec::Normalized(p - ClosestOnSegment(p, a, b))};
    }
    case Kind::BOX: {
      Quaternion inv = glm::conjugate(rotation);
      Vector3 o = inv * (origin - center), d = inv * direction;
      // The open lower limit lets a box around or behind the start show up as a negative tMin,
      // instead of being cut off at 0.
      auto slab = Slabs(o, d, halfExtents, -c_Infinity, c_Infinity);
      // Starting inside (tMin < 0) or facing away: no entry.
      if (!slab || slab->axis < 0 || slab->tMin < 0.0f || slab->tMin > maxDistance) return std::nullopt;
      Vector3 n(0.0f);
      // The face entered looks against the travel along that axis: moving towards +x enters
      // through the -x face.
      n[slab->axis] = d[slab->axis] > 0.0f ? -1.0f : 1.0f;
      return ShapeHit{slab->tMin, origin + direction * slab->tMin, rotation * n};
    }
  }
  return std::nullopt;
}

// --- Moving spheres -------------------------------------------------------------

std::optional<ShapeHit> Shape::SweepSphere(const Vector3& origin, float radiusIn, const Vector3& direction,
                                           float maxDistance) const {
  // Must come first, since a ray starting inside the grown shape would report no hit. No contact
  // point is worked out here: the point is the sphere's centre and the normal simply opposes the
  // motion.
  if (OverlapsSphere(origin, radiusIn)) return ShapeHit{0.0f, origin, -direction};
  if (radiusIn <= 0.0f) return Raycast(origin, direction, maxDistance);
  switch (kind) {
    case Kind::SPHERE: {
      // The hit on the grown sphere is where the moving centre stops; the contact is pulled back
      // to the real surface. With radii 1 and 0.5 and a start 5 away, the distance is 3.5 and the
      // contact lies 1 from the centre.
      auto hit = Sphere(center, radius + radiusIn).Raycast(origin, direction, maxDistance);
      if (hit) hit->point = center + hit->normal * radius;
      return hit;
    }
    case Kind::CAPSULE: {
      auto hit = Capsule(a, b, radius + radiusIn).Raycast(origin, direction, maxDistance);
      if (hit) hit->point = ClosestOnSegment(hit->point, a, b) + hit->normal * radius;
      return hit;
    }
    case Kind::BOX: break;
  }
  // The box grown by the radius, with rounded edges and corners.
  Quaternion inv = glm::conjugate(rotation);
  Vector3 o = inv * (origin - center), d = inv * direction;
  const Vector3& h = halfExtents;
  // The box grown with sharp corners encloses the rounded one. Entry through a flat face region is
  // already exact, but near an edge or corner the ray may enter this box and still miss the
  // rounded shape.
  auto slab = Slabs(o, d, h + Vector3(radiusIn), 0.0f, maxDistance);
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
  if (outside >= 2) {
    // Edge region: the capsule around that edge; corner: the three edges meeting there.
    std::optional<float> best;
    for (int k = 0; k < 3; ++k) {
      // Beyond the box on two axes, only the edge along the third axis matters. At (1.2, 1.2, 0)
      // with half size 1 that is the edge from (1, 1, -1) to (1, 1, 1). Beyond on all three, each
      // edge starts at the shared corner.
      if (outside == 2 && side[k] != 0.0f) continue;
      Vector3 end0 = side * h, end1 = side * h;
      end0[k] = outside == 2 ? -h[k] : side[k] * h[k];
      end1[k] = outside == 2 ? h[k] : -side[k] * h[k];
      auto e = RayCapsuleEntry(o, d, end0, end1, radiusIn);
      if (e && *e <= maxDistance && (!best || *e < *best)) best = e;
    }
    if (!best) return std::nullopt;
    t = *best;
  }
  Vector3 c = o + d * t;
  Vector3 q = ClampToBox(c, h);
  Vector3 n = Vec::Normalized(c - q);
  // When centre and contact coincide there is no direction between them, so the normal is that of
  // the face entered.
  if (n == Vec::Zero && slab->axis >= 0) n[slab->axis] = d[slab->axis] > 0.0f ? -1.0f : 1.0f;
  return ShapeHit{t, center + rotation * q, rotation * n};
}

// --- Overlaps -------------------------------------------------------------------

bool Shape::OverlapsSphere(const Vector3& centerIn, float radiusIn) const {
  float reach = radiusIn + TouchTolerance(centerIn);
  // ClosestPoint answers a point on the core of round shapes, so their radius is added here; a box
  // has none.
  if (kind != Kind::BOX) reach += radius;
  return Vec::SqrMagnitude(centerIn - ClosestPoint(centerIn)) <= reach * reach;
}

bool Shape::Overlaps(const Shape& other) const {
  // Spheres are dealt with first because OverlapsSphere takes one against any kind. After the two
  // same-kind cases, what remains is one box and one capsule, in either order.
  if (other.kind == Kind::SPHERE) return OverlapsSphere(other.center, other.radius);
  if (kind == Kind::SPHERE) return other.OverlapsSphere(center, radius);
  float tolerance = TouchTolerance(center);
  if (kind == Kind::BOX && other.kind == Kind::BOX) return BoxesOverlap(*this, other, tolerance);
  if (kind == Kind::CAPSULE && other.kind == Kind::CAPSULE) {
    float reach = radius + other.radius + tolerance;
    return SegmentSegmentDistanceSq(a, b, other.a, other.b) <= reach * reach;
  }
  const Shape& box = kind == Kind::BOX ? *this : other;
  const Shape& capsule = kind == Kind::BOX ? other : *this;
  Quaternion inv = glm::conjugate(box.rotation);
  float reach = capsule.radius + tolerance;
  return SegmentBoxDistanceSq(inv * (capsule.a - box.center), inv * (capsule.b - box.center), box.halfExtents) <=
         reach * reach;
}

// For a sphere this is the centre and for a capsule a point on its segment, with the radius left
// out. OverlapsSphere depends on that.
Vector3 Shape::ClosestPoint(const Vector3& point) const {
  switch (kind) {
    case Kind::SPHERE: return center;
    case Kind::CAPSULE: return ClosestOnSegment(point, a, b);
    case Kind::BOX: {
      Vector3 local = glm::conjugate(rotation) * (point - center);
      return center + rotation * ClampToBox(local, halfExtents);
    }
  }
  return center;
}

std::optional<ShapePenetration> Shape::PushOut(const Vector3& centerIn, float radiusIn) const {
  if (kind == Kind::BOX) {
    Vector3 local = glm::conjugate(rotation) * (centerIn - center);
    const Vector3& h = halfExtents;
    bool inside = std::fabs(local.x) <= h.x && std::fabs(local.y) <= h.y && std::fabs(local.z) <= h.z;
    if (inside) {
      // The centre is in the box: out through the nearest face.
      int axis = 0;
      float least = c_Infinity;
      for (int i = 0; i < 3; ++i) {
        // Distance to the nearer face on this axis. With half size 1, local x = 0.8 and radius
        // 0.5, the room is 0.2 and the depth 0.7, which moves the centre to 1.5, just touching.
        float room = h[i] - std::fabs(local[i]);
        if (room < least) {
          least = room;
          axis = i;
        }
      }
      Vector3 n(0.0f);
      n[axis] = local[axis] >= 0.0f ? 1.0f : -1.0f;
      return ShapePenetration{rotation * n, radiusIn + least};
    }
    Vector3 d = local - ClampToBox(local, h);
    float dist = glm::length(d);
    // Exact touching needs no push, although OverlapsSphere counts it as an overlap.
    if (dist >= radiusIn) return std::nullopt;
    return ShapePenetration{rotation * (d / dist), radiusIn - dist};
  }
  // Sphere and capsule: the sphere around the core point.
  Vector3 core = kind == Kind::SPHERE ? center : ClosestOnSegment(centerIn, a, b);
  Vector3 d = centerIn - core;
  float dist = glm::length(d);
  float reach = radius + radiusIn;
  if (dist >= reach) return std::nullopt;
  // A centre on the core gives no direction to push in, so up is chosen rather than dividing by
  // almost zero.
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
      // Each rotated box axis adds its absolute reach along x, y and z. A box of half size 1
      // turned 45 degrees about z reaches about 0.707 + 0.707 = 1.414 in x.
      for (int col = 0; col < 3; ++col) e += glm::abs(m[col]) * halfExtents[col];
      return {center - e, center + e};
    }
  }
  return {center, center};
}

bool Shape::MayReach(const Vector3& origin, const Vector3& direction, float maxDistance, float radiusIn) const {
  float bound = radiusIn + TouchTolerance(origin);
  switch (kind) {
    case Kind::SPHERE: bound += radius; break;
    case Kind::CAPSULE: bound += radius + 0.5f * Vec::Distance(a, b); break;
    case Kind::BOX: bound += glm::length(halfExtents); break;
  }
  Vector3 toCenter = center - origin;
  // The point of the path nearest the centre, held between start and end. With the centre 10
  // ahead, maxDistance 5 and a bound of 3, the nearest approach is 5, so the answer is false. True
  // only means the exact test is worth running.
  float along = Mathf::Clamp(glm::dot(toCenter, direction), 0.0f, maxDistance);
  return Vec::SqrMagnitude(toCenter - direction * along) <= bound * bound;
}

}  // namespace engine
