/*
 * Keeps a tree of local poses and works out world values from them on demand. Cached world values
 * carry the chain stamp they were computed under and are computed again once the transform's
 * current chain stamp differs. World setters convert their input into the parent's space and store
 * only local values. Reparenting edits both child lists and can restore the world pose afterwards.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"

namespace engine {

void Transform::MarkChainDirty() {
  m_ChainDirty = true;
  if (m_Watcher) m_Watcher->OnChainChanged(*this);
  // A child that is already dirty is skipped with its whole subtree, so this relies on nothing
  // below a dirty transform being clean.
  for (Transform* child : m_Children)
    if (!child->m_ChainDirty) child->MarkChainDirty();
}

uint64_t Transform::ResolveChainStamp() const {
  // The newest change anywhere up the chain wins: an own stamp of 7 under a parent chain at 12
  // gives 12. This needs later changes to carry larger stamps.
  m_ChainStamp = m_Parent ? std::max(m_ChangeStamp, m_Parent->ChainStamp()) : m_ChangeStamp;
  m_ChainDirty = false;
  return m_ChainStamp;
}

Vector3 Transform::Position() const {
  if (!m_Parent) return m_LocalPosition;
  const uint64_t stamp = ChainStamp();
  if (m_PositionStamp != stamp) {
    m_Position = m_Parent->TransformPoint(m_LocalPosition);
    m_PositionStamp = stamp;
  }
  return m_Position;
}

void Transform::SetPosition(const Vector3& position) {
  // Passing false bypasses the point memos, so placing an object doesn't push out the results
  // remembered for queries.
  SetLocalPosition(m_Parent ? m_Parent->InverseTransformPoint(position, false) : position);
}

Quaternion Transform::Rotation() const {
  if (!m_Parent) return m_LocalRotation;
  const uint64_t stamp = ChainStamp();
  if (m_RotationStamp != stamp) {
    m_Rotation = glm::normalize(m_Parent->Rotation() * m_LocalRotation);
    m_RotationStamp = stamp;
  }
  return m_Rotation;
}

void Transform::SetRotation(const Quaternion& rotation) {
  Quaternion r = glm::normalize(rotation);
  // World rotation is parent * local, so the local one is the parent's inverse times the world
  // rotation.
  SetLocalRotationExactly(m_Parent ? glm::normalize(m_Parent->InverseRotation() * r) : r);
}

const Quaternion& Transform::InverseLocalRotation() const {
  // Compared with the transform's own change stamp, not the chain's, because a parent's movement
  // doesn't alter the local rotation.
  if (m_InverseLocalStamp != m_ChangeStamp) {
    m_InverseLocalRotation = glm::inverse(m_LocalRotation);
    m_InverseLocalStamp = m_ChangeStamp;
  }
  return m_InverseLocalRotation;
}

Quaternion Transform::InverseRotation() const {
  if (!m_Parent) return InverseLocalRotation();
  const uint64_t stamp = ChainStamp();
  if (m_InverseStamp != stamp) {
    m_InverseRotation = glm::inverse(Rotation());
    m_InverseStamp = stamp;
  }
  return m_InverseRotation;
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

Vector3 Transform::LossyScale() const {
  if (!m_Parent) return m_LocalScale;
  const uint64_t stamp = ChainStamp();
  if (m_ScaleStamp != stamp) {
    // Multiplied per axis, with rotations left out: a parent of (2, 1, 1) and a local scale of (3,
    // 1, 1) give (6, 1, 1).
    m_Scale = m_Parent->LossyScale() * m_LocalScale;
    m_ScaleStamp = stamp;
  }
  return m_Scale;
}

Matrix4 Transform::LocalToWorldMatrix() const {
  // The rightmost factor applies first: scale, then rotation, then translation, the same order as
  // in TransformPoint.
  Matrix4 local = glm::translate(Matrix4(1.0f), m_LocalPosition) * glm::mat4_cast(m_LocalRotation) *
                  glm::scale(Matrix4(1.0f), m_LocalScale);
  return m_Parent ? m_Parent->LocalToWorldMatrix() * local : local;
}

Matrix4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

Vector3 Transform::TransformPoint(const Vector3& local) const {
  Vector3 p = m_LocalPosition + m_LocalRotation * (m_LocalScale * local);
  return m_Parent ? m_Parent->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const { return InverseTransformPoint(world, true); }

// Undoes TransformPoint from the root down: the parent's part is removed first, then this
// transform's translation, rotation and scale. With remember set, the parents on the way fill
// their own memos too.
Vector3 Transform::InverseTransformPoint(const Vector3& world, bool remember) const {
  const uint64_t stamp = remember ? ChainStamp() : 0;
  if (remember)
    for (const PointMemo& memo : m_InversePoints)
      if (memo.stamp == stamp && SameBits(memo.in, world)) return memo.out;
  Vector3 p = m_Parent ? m_Parent->InverseTransformPoint(world, remember) : world;
  Vector3 unrotated = InverseLocalRotation() * (p - m_LocalPosition);
  // An axis scaled to 0 can't be inverted, so it yields 0 instead of infinity or NaN.
  auto safeDiv = [](float n, float d) { return d == 0.0f ? 0.0f : n / d; };
  const Vector3 local{safeDiv(unrotated.x, m_LocalScale.x), safeDiv(unrotated.y, m_LocalScale.y),
                      safeDiv(unrotated.z, m_LocalScale.z)};
  if (remember) {
    m_InversePoints[m_NextInversePoint] = {stamp, world, local};
    // Flips between slots 0 and 1, so the two latest stored results are kept.
    m_NextInversePoint ^= 1;
  }
  return local;
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
  Vector3 dir = target - Position();
  // A target at the transform's own position gives no direction, so the rotation stays as it is.
  if (Vec::SqrMagnitude(dir) > 0.0f) SetRotation(Rot::LookRotation(dir, up));
}

void Transform::DetachFromParent() {
  if (!m_Parent) return;
  auto& siblings = m_Parent->m_Children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  m_Parent = nullptr;
  ++s_HierarchyEdits;
  Touch();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == m_Parent) return;
  if (parent && (parent == this || parent->IsChildOf(this))) return;  // no cycles
  // World values must be read before detaching, while the old parent still takes part in them.
  Vector3 position = Position();
  Quaternion rotation = Rotation();
  Vector3 scale = LossyScale();
  bool wasActive = m_GameObject->ActiveInHierarchy();
  DetachFromParent();
  GameObject::Touch();
  Touch();
  m_Parent = parent;
  ++s_HierarchyEdits;
  if (m_Parent) m_Parent->m_Children.push_back(this);
  // Without this step the local values stay as they were, and the object takes its place relative
  // to the new parent.
  if (worldPositionStays) {
    SetPosition(position);
    SetRotation(rotation);
    Vector3 parentScale = m_Parent ? m_Parent->LossyScale() : Vector3(1.0f);
    // Unlike in InverseTransformPoint, a zero divisor returns the numerator: a world scale of 6
    // becomes 3 under a parent scale of 2, but stays 6 under 0.
    auto safeDiv = [](float n, float d) { return d == 0.0f ? n : n / d; };
    SetLocalScale({safeDiv(scale.x, parentScale.x), safeDiv(scale.y, parentScale.y), safeDiv(scale.z, parentScale.z)});
  }
  // Runs last, so that the links and the pose are already final when the object handles the
  // change.
  m_GameObject->OnHierarchyChanged(wasActive);
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->m_Parent) t = t->m_Parent;
  return *t;
}

Transform* Transform::GetChild(int indexIn) const {
  if (indexIn < 0 || indexIn >= ChildCount()) return nullptr;
  return m_Children[static_cast<size_t>(indexIn)];
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty and "." parts are skipped, so "a//b" equals "a/b" and an empty path returns this
    // transform.
    if (name.empty() || name == ".") continue;
    const Transform* next = nullptr;
    for (Transform* child : current->m_Children) {
      if (child->GetGameObject().Name() == name) {
        next = child;
        // The first child of that name is taken for good: if the rest of the path fails below it,
        // a later namesake isn't tried.
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
  if (!m_Parent) return 0;
  auto& siblings = m_Parent->m_Children;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int indexIn) {
  if (!m_Parent) return;
  auto& siblings = m_Parent->m_Children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  // The index counts the siblings without this one, which was just removed: among three children,
  // 9 becomes 2, the last place.
  int index = std::clamp(indexIn, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  // The walk starts at this transform, so it counts as its own child.
  for (const Transform* t = this; t; t = t->m_Parent)
    if (t == ancestor) return true;
  return false;
}

std::string Transform::PathFrom(const Transform* ancestor) const {
  std::string path;
  // Names are added in front while climbing: "Mesh", then "Tile/Mesh". The ancestor's own name is
  // left out; if it is not on the way up, the path includes the root's name.
  for (const Transform* t = this; t && t != ancestor; t = t->m_Parent) {
    if (!path.empty()) path.insert(0, 1, '/');
    path.insert(0, t->GetGameObject().Name());
  }
  return path;
}

}  // namespace engine
