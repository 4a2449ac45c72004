#pragma once
// Collider: the volume of an object for queries, triggers and bodies.
//
//   Collider           base: centre offset, trigger flag, world shape, layer
//   SphereCollider     m_Radius
//   BoxCollider        m_Size (full edge lengths)
//   CapsuleCollider    m_Radius, m_Height (end to end), m_Direction (0 x, 1 y, 2 z)
//
// Shapes follow the object's Transform: position, rotation and lossy scale.
// A sphere grows with the largest scale axis; a capsule's radius with the
// largest of the two axes across it.
//
// A collider counts while it is active and enabled: it registers with its
// world's PhysicsScene in OnEnable and leaves in OnDisable.

#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Shape.h"

namespace engine {

class Rigidbody;

class Collider : public Component {
public:
  void Describe(Fields& fields) override;
  void OnEnable() override;
  void OnDisable() override;

  const Vector3& Center() const { return m_Center; }
  void SetCenter(const Vector3& center) {
    m_Center = center;
    ShapeChanged();
  }
  bool IsTrigger() const { return m_IsTrigger; }
  void SetTrigger(bool isTrigger) {
    if (m_IsTrigger == isTrigger) return;
    m_IsTrigger = isTrigger;
    ++s_Edits;
  }
  // The GameObject's layer.
  int Layer() const;

  // The volume in world space, from the current Transform: kept from the
  // last question until this object, one above it or the collider changes.
  const Shape& WorldShape() const;
  const Aabb& Bounds() const {
    WorldShape();
    return m_Bounds;
  }
  // The nearest enabled Rigidbody on this object or its parents, if any.
  Rigidbody* AttachedRigidbody() const;
  // Counts changes to any collider's own size, centre or trigger flag; with
  // Transform::Clock it tells the broad phase and the contact pass that
  // nothing moved.
  static uint64_t Edits() { return s_Edits; }

protected:
  // What the shape is built from: the centre's world point, the world
  // rotation and the lossy scale.
  struct Pose {
    Vector3 center;
    Quaternion rotation;
    Vector3 scale;
  };
  virtual Shape BuildShape(const Pose& pose) const = 0;

  // The next WorldShape builds the shape again (a size or centre changed).
  void ShapeChanged() {
    m_ShapeValid = false;
    ++s_Edits;
  }

  Vector3 m_Center{0.0f};
  bool m_IsTrigger = false;

private:
  friend class PhysicsScene;
  static constexpr uint32_t c_Unlisted = ~0u;
  uint32_t m_SceneIndex = c_Unlisted;  // in its scene's Colliders() while registered

  mutable Shape m_Shape;
  mutable Aabb m_Bounds;
  mutable uint64_t m_ShapeClock = 0;  // Transform::Clock() when the shape was built
  mutable bool m_ShapeValid = false;
  static inline uint64_t s_Edits = 0;
};

class SphereCollider final : public Collider {
public:
  void Describe(Fields& fields) override;
  float Radius() const { return m_Radius; }
  void SetRadius(float radius) {
    m_Radius = radius;
    ShapeChanged();
  }

private:
  Shape BuildShape(const Pose& pose) const override;
  float m_Radius = 0.5f;
};

class BoxCollider final : public Collider {
public:
  void Describe(Fields& fields) override;
  const Vector3& Size() const { return m_Size; }
  void SetSize(const Vector3& size) {
    m_Size = size;
    ShapeChanged();
  }

private:
  Shape BuildShape(const Pose& pose) const override;
  Vector3 m_Size{1.0f};
};

class CapsuleCollider final : public Collider {
public:
  void Describe(Fields& fields) override;
  float Radius() const { return m_Radius; }
  void SetRadius(float radius) {
    m_Radius = radius;
    ShapeChanged();
  }
  float Height() const { return m_Height; }
  void SetHeight(float height) {
    m_Height = height;
    ShapeChanged();
  }
  int Direction() const { return m_Direction; }
  void SetDirection(int axis) {
    m_Direction = axis;
    ShapeChanged();
  }

private:
  Shape BuildShape(const Pose& pose) const override;
  float m_Radius = 0.5f;
  float m_Height = 2.0f;
  int m_Direction = 1;
};

}  // namespace engine
