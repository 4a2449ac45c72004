#pragma once
// Transform: an object's place in the scene graph.
//
//   world and local position, rotation, Euler angles (degrees), scale
//   parent, children by index and by name (Find takes "a/b/c" paths)
//   directions (Forward/Right/Up) and point/direction conversions
//
// World values are computed from the parent chain on demand; a change to a
// parent moves its children with it. Position, rotation and lossy scale are
// kept from the last question until something on the chain changes, so
// asking again costs nothing; what is kept is exactly what the chain gives.
// Setting a value a transform already holds changes nothing, stamps
// included.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

class GameObject;
class Transform;

// Hears of the changes on a transform's chain (Transform::SetWatcher).
class TransformWatcher {
public:
  virtual void OnChainChanged(const Transform& transform) = 0;

protected:
  ~TransformWatcher() = default;
};

class Transform {
public:
  explicit Transform(GameObject& owner) : m_GameObject(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& GetGameObject() const { return *m_GameObject; }

  // --- Local values (relative to the parent) ---
  const Vector3& LocalPosition() const { return m_LocalPosition; }
  void SetLocalPosition(const Vector3& position) {
    if (SameBits(m_LocalPosition, position)) return;
    m_LocalPosition = position;
    Touch();
  }
  const Quaternion& LocalRotation() const { return m_LocalRotation; }
  void SetLocalRotation(const Quaternion& rotation) { SetLocalRotationExactly(glm::normalize(rotation)); }
  Vector3 LocalEulerAngles() const { return Rot::EulerAngles(m_LocalRotation); }
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotationExactly(Rot::Euler(degrees)); }
  const Vector3& LocalScale() const { return m_LocalScale; }
  void SetLocalScale(const Vector3& scale) {
    if (SameBits(m_LocalScale, scale)) return;
    m_LocalScale = scale;
    Touch();
  }

  // --- World values ---
  Vector3 Position() const;
  void SetPosition(const Vector3& position);
  Quaternion Rotation() const;
  void SetRotation(const Quaternion& rotation);
  Vector3 EulerAngles() const { return Rot::EulerAngles(Rotation()); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(Rot::Euler(degrees)); }
  void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
  Vector3 LossyScale() const;
  Matrix4 LocalToWorldMatrix() const;
  Matrix4 WorldToLocalMatrix() const;

  Vector3 Forward() const { return Rotation() * Vec::Forward; }
  Vector3 Right() const { return Rotation() * Vec::Right; }
  Vector3 Up() const { return Rotation() * Vec::Up; }
  void SetForward(const Vector3& forward) { SetRotation(Rot::LookRotation(forward)); }

  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
  Vector3 InverseTransformDirection(const Vector3& world) const { return InverseRotation() * world; }

  void Translate(const Vector3& delta) { SetPosition(Position() + delta); }
  // Rotates by Euler degrees about the object's own axes.
  void Rotate(const Vector3& degrees) {
    SetLocalRotationExactly(glm::normalize(m_LocalRotation * Rot::Euler(degrees)));
  }
  void LookAt(const Vector3& target, const Vector3& up = Vec::Up);

  // --- Hierarchy ---
  Transform* Parent() const { return m_Parent; }
  // With worldPositionStays the object keeps its world pose under the new parent.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& Root();
  int ChildCount() const { return static_cast<int>(m_Children.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return m_Children; }
  // A direct child by name, or a path of names separated by '/'. nullptr if absent.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  bool IsChildOf(const Transform* ancestor) const;
  // The '/'-separated names from ancestor (excluded) down to this object.
  std::string PathFrom(const Transform* ancestor) const;

  // --- Change stamps ---
  // When this transform's local values or parent last changed, on one clock
  // that every transform shares: state derived from a chain of transforms
  // (a collider's world shape) is current while no stamp on the chain is
  // later than the clock's reading when it was derived.
  uint64_t ChangeStamp() const { return m_ChangeStamp; }
  static uint64_t Clock() { return s_Clock; }
  // The latest stamp on the chain from this transform to its root: it moves
  // on exactly when something on the chain changes.
  uint64_t ChainStamp() const { return m_ChainDirty ? ResolveChainStamp() : m_ChainStamp; }
  // Whether anything on the chain from this transform to its root changed
  // after the clock read since.
  bool ChangedSince(uint64_t since) const { return ChainStamp() > since; }
  // For state kept beside the transform that places its object too (a UI
  // widget's rectangle, what a layout group measures there): changing it
  // counts as changing the transform, for everything derived down the chain.
  void MarkChanged() { Touch(); }
  // Counts every re-parent and detach anywhere: state derived from who is
  // above whom (a collider's body) is current while this stands still.
  static uint64_t HierarchyEdits() { return s_HierarchyEdits; }
  // The watcher is told when something on the chain changes for the first
  // time after ChainStamp was last asked of this transform (or of one below
  // it): one that asks after every call hears of every change, without
  // looking at every transform it follows. One watcher at a time.
  void SetWatcher(TransformWatcher* watcher) const { m_Watcher = watcher; }
  TransformWatcher* Watcher() const { return m_Watcher; }

private:
  friend class World;
  void DetachFromParent();
  // A change here: the chain stamps of this transform and everything below
  // it are worked out again when next asked. A transform whose stamp is
  // stale has stale stamps all the way down, so the walk stops at the first
  // one already marked and every transform is marked once per question.
  void Touch() {
    m_ChangeStamp = ++s_Clock;
    if (!m_ChainDirty) MarkChainDirty();
  }
  void MarkChainDirty();
  uint64_t ResolveChainStamp() const;
  // glm::inverse of the local and the world rotation, kept like the world values.
  const Quaternion& InverseLocalRotation() const;
  Quaternion InverseRotation() const;
  // InverseTransformPoint, remembering the answer or not (a point a setter
  // moves to is rarely asked about again).
  Vector3 InverseTransformPoint(const Vector3& world, bool remember) const;
  void SetLocalRotationExactly(const Quaternion& rotation) {
    if (SameBits(m_LocalRotation, rotation)) return;
    m_LocalRotation = rotation;
    Touch();
  }

  GameObject* m_GameObject;
  Transform* m_Parent = nullptr;
  std::vector<Transform*> m_Children;
  Vector3 m_LocalPosition{0.0f};
  Quaternion m_LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 m_LocalScale{1.0f};
  uint64_t m_ChangeStamp = ++s_Clock;
  // The world values last worked out, each with the chain stamp it was
  // worked out at (0: never; stamps start at 1).
  mutable uint64_t m_ChainStamp = 0;
  mutable uint64_t m_PositionStamp = 0;
  mutable uint64_t m_RotationStamp = 0;
  mutable uint64_t m_ScaleStamp = 0;
  mutable uint64_t m_InverseLocalStamp = 0;  // against m_ChangeStamp
  mutable uint64_t m_InverseStamp = 0;
  mutable Vector3 m_Position{0.0f};
  mutable Quaternion m_Rotation{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Vector3 m_Scale{1.0f};
  mutable Quaternion m_InverseLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Quaternion m_InverseRotation{1.0f, 0.0f, 0.0f, 0.0f};
  // The last two InverseTransformPoint answers: the transforms above a run
  // of objects tested against the same two points (a camera and its
  // target) answer once for all of them.
  struct PointMemo {
    uint64_t stamp = 0;
    Vector3 in{0.0f};
    Vector3 out{0.0f};
  };
  mutable PointMemo m_InversePoints[2];
  mutable uint8_t m_NextInversePoint = 0;
  mutable bool m_ChainDirty = true;
  mutable TransformWatcher* m_Watcher = nullptr;
  static inline uint64_t s_Clock = 0;
  static inline uint64_t s_HierarchyEdits = 0;
};

}  // namespace engine
