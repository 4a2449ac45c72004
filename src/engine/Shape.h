#pragma once
// Shape: a collider's world-space volume and the exact tests on it.
//
//   Shape::Sphere / Box / Capsule   the three volumes (a box is oriented)
//   Raycast(origin, dir, max)       first entry of a ray; a ray that starts
//                                   inside the shape does not hit it
//   SweepSphere(origin, r, dir, max) first contact of a moving sphere; one
//                                   that already touches reports distance 0
//   OverlapsSphere / Overlaps       touching counts (within float rounding)
//   ClosestPoint / PushOut / Bounds what contacts and the broad phase need
//
// Directions passed in are unit length. Everything is exact geometry: the
// moving sphere against a box is the ray against the box rounded by the
// sphere's radius (faces, then edge capsules, then corners), not a sampled
// sweep.

#include <optional>

#include "engine/Math.h"

namespace engine {

struct ShapeHit {
  float distance = 0.0f;
  Vector3 point{0.0f};   // on the shape's surface
  Vector3 normal{0.0f};  // the surface's outward normal there
};

// How deep a sphere sits in a shape, and which way pushes it out.
struct ShapePenetration {
  Vector3 normal{0.0f};
  float depth = 0.0f;
};

struct Aabb {
  Vector3 min{0.0f};
  Vector3 max{0.0f};
  bool Overlaps(const Aabb& other) const {
    return min.x <= other.max.x && max.x >= other.min.x && min.y <= other.max.y && max.y >= other.min.y &&
           min.z <= other.max.z && max.z >= other.min.z;
  }
};

struct Shape {
  enum class Kind { SPHERE, BOX, CAPSULE };

  Kind kind = Kind::SPHERE;
  Vector3 center{0.0f};                         // every kind; a capsule's segment midpoint
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};  // box
  Vector3 halfExtents{0.0f};                    // box
  Vector3 a{0.0f}, b{0.0f};                     // capsule segment ends
  float radius = 0.0f;                          // sphere, capsule

  static Shape Sphere(const Vector3& center, float radius);
  static Shape Box(const Vector3& center, const Quaternion& rotation, const Vector3& halfExtents);
  static Shape Capsule(const Vector3& a, const Vector3& b, float radius);

  std::optional<ShapeHit> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance) const;
  std::optional<ShapeHit> SweepSphere(const Vector3& origin, float radius, const Vector3& direction,
                                      float maxDistance) const;
  bool OverlapsSphere(const Vector3& center, float radius) const;
  bool Overlaps(const Shape& other) const;

  // The point of the shape (surface or inside) nearest to point.
  Vector3 ClosestPoint(const Vector3& point) const;
  // How to move a sphere so it just touches the shape; nothing if it is clear.
  std::optional<ShapePenetration> PushOut(const Vector3& center, float radius) const;
  Aabb Bounds() const;
  // Whether a ray (or, with radius, a moving sphere) passes close enough to
  // the shape's bounding sphere within maxDistance to hit it: the cheap test
  // before the exact one.
  bool MayReach(const Vector3& origin, const Vector3& direction, float maxDistance, float radius = 0.0f) const;
};

// "Touching" allows this much float rounding, relative to the coordinates'
// size: a sphere placed exactly its radius away from a surface overlaps it.
float TouchTolerance(const Vector3& near);

}  // namespace engine
