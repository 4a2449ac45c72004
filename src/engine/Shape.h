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
  bool Overlaps(const Aabb& _Other) const {
    return min.x <= _Other.max.x && max.x >= _Other.min.x && min.y <= _Other.max.y && max.y >= _Other.min.y &&
           min.z <= _Other.max.z && max.z >= _Other.min.z;
  }
};

struct Shape {
  enum class Kind { SPHERE, BOX, CAPSULE };

  Kind kind = Kind::SPHERE;
  Vector3 center{0.0f};                    // every kind; a capsule's segment midpoint
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};  // box
  Vector3 halfExtents{0.0f};               // box
  Vector3 a{0.0f}, b{0.0f};                // capsule segment ends
  float radius = 0.0f;                     // sphere, capsule

  static Shape Sphere(const Vector3& _Center, float _Radius);
  static Shape Box(const Vector3& _Center, const Quaternion& _Rotation, const Vector3& _HalfExtents);
  static Shape Capsule(const Vector3& _A, const Vector3& _B, float _Radius);

  std::optional<ShapeHit> Raycast(const Vector3& _Origin, const Vector3& _Direction, float _MaxDistance) const;
  std::optional<ShapeHit> SweepSphere(const Vector3& _Origin, float _Radius, const Vector3& _Direction,
                                      float _MaxDistance) const;
  bool OverlapsSphere(const Vector3& _Center, float _Radius) const;
  bool Overlaps(const Shape& _Other) const;

  // The point of the shape (surface or inside) nearest to _Point.
  Vector3 ClosestPoint(const Vector3& _Point) const;
  // How to move a sphere so it just touches the shape; nothing if it is clear.
  std::optional<ShapePenetration> PushOut(const Vector3& _Center, float _Radius) const;
  Aabb Bounds() const;
  // Whether a ray (or, with _Radius, a moving sphere) passes close enough to
  // the shape's bounding sphere within _MaxDistance to hit it: the cheap test
  // before the exact one.
  bool MayReach(const Vector3& _Origin, const Vector3& _Direction, float _MaxDistance, float _Radius = 0.0f) const;
};

// "Touching" allows this much float rounding, relative to the coordinates'
// size: a sphere placed exactly its radius away from a surface overlaps it.
float TouchTolerance(const Vector3& _Near);

}  // namespace engine
