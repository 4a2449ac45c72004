/*
 * Keeps a tree of local poses and works out world values on demand by walking up the parents; no
 * world value is cached, so a moved parent needs no update pass. Setters for world values convert
 * them to the parent's space and store only the local result. Links run both ways, m_Parent
 * upwards and m_Children downwards, and must be changed together.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"

namespace engine {

Vector3 Transform::Position() const {
  return m_Parent ? m_Parent->TransformPoint(m_LocalPosition) : m_LocalPosition;
}

void Transform::SetPosition(const Vector3& _Position) {
  m_LocalPosition = m_Parent ? m_Parent->InverseTransformPoint(_Position) : _Position;
}

Quaternion Transform::Rotation() const {
  return m_Parent ? glm::normalize(m_Parent->Rotation() * m_LocalRotation) : m_LocalRotation;
}

void Transform::SetRotation(const Quaternion& _Rotation) {
  Quaternion r = glm::normalize(_Rotation);
  // World rotation is parent times local, so the local part is the parent's inverse times the
  // wanted rotation.
  m_LocalRotation = m_Parent ? glm::normalize(glm::inverse(m_Parent->Rotation()) * r) : r;
}

void Transform::SetPositionAndRotation(const Vector3& _Position, const Quaternion& _Rotation) {
  SetPosition(_Position);
  SetRotation(_Rotation);
}

Vector3 Transform::LossyScale() const {
  return m_Parent ? m_Parent->LossyScale() * m_LocalScale : m_LocalScale;
}

Matrix4 Transform::LocalToWorldMatrix() const {
  Matrix4 local = glm::translate(Matrix4(1.0f), m_LocalPosition) * glm::mat4_cast(m_LocalRotation) *
                  glm::scale(Matrix4(1.0f), m_LocalScale);
  return m_Parent ? m_Parent->LocalToWorldMatrix() * local : local;
}

Matrix4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

Vector3 Transform::TransformPoint(const Vector3& _Local) const {
  // Scale, then rotate, then move: with scale 2, no rotation and position x 5, a local x of 1
  // becomes 7.
  Vector3 p = m_LocalPosition + m_LocalRotation * (m_LocalScale * _Local);
  return m_Parent ? m_Parent->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& _World) const {
  Vector3 p = m_Parent ? m_Parent->InverseTransformPoint(_World) : _World;
  // Undoes TransformPoint in reverse order, from the root down: x 7 minus position 5 is 2, divided
  // by scale 2 is 1. An axis with scale 0 has no inverse and gives 0.
  Vector3 unrotated = glm::inverse(m_LocalRotation) * (p - m_LocalPosition);
  auto safeDiv = [](float _N, float _D) { return _D == 0.0f ? 0.0f : _N / _D; };
  return {safeDiv(unrotated.x, m_LocalScale.x), safeDiv(unrotated.y, m_LocalScale.y),
          safeDiv(unrotated.z, m_LocalScale.z)};
}

void Transform::LookAt(const Vector3& _Target, const Vector3& _Up) {
  Vector3 dir = _Target - Position();
  // A target at the object's own position gives no direction, so the rotation stays as it is.
  if (Vec::SqrMagnitude(dir) > 0.0f) SetRotation(Rot::LookRotation(dir, _Up));
}

void Transform::DetachFromParent() {
  if (!m_Parent) return;
  auto& siblings = m_Parent->m_Children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  m_Parent = nullptr;
}

void Transform::SetParent(Transform* _Parent, bool _WorldPositionStays) {
  if (_Parent == m_Parent) return;
  if (_Parent && (_Parent == this || _Parent->IsChildOf(this))) return;  // no cycles
  // The world pose and the active state must be read before the link changes, because afterwards
  // they would follow the new parent.
  Vector3 position = Position();
  Quaternion rotation = Rotation();
  Vector3 scale = LossyScale();
  bool wasActive = m_GameObject->ActiveInHierarchy();
  DetachFromParent();
  m_Parent = _Parent;
  if (m_Parent) m_Parent->m_Children.push_back(this);
  if (_WorldPositionStays) {
    SetPosition(position);
    SetRotation(rotation);
    Vector3 parentScale = m_Parent ? m_Parent->LossyScale() : Vector3(1.0f);
    // Divides the parent's scale out per axis: a world scale of 6 under a parent of 2 gives a
    // local 3. Under a parent scale of 0 the world value is stored unchanged.
    auto safeDiv = [](float _N, float _D) { return _D == 0.0f ? _N : _N / _D; };
    m_LocalScale = {safeDiv(scale.x, parentScale.x), safeDiv(scale.y, parentScale.y),
                    safeDiv(scale.z, parentScale.z)};
  }
  m_GameObject->OnHierarchyChanged(wasActive);
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->m_Parent) t = t->m_Parent;
  return *t;
}

Transform* Transform::GetChild(int _Index) const {
  if (_Index < 0 || _Index >= ChildCount()) return nullptr;
  return m_Children[static_cast<size_t>(_Index)];
}

Transform* Transform::Find(std::string_view _Path) const {
  const Transform* current = this;
  while (!_Path.empty()) {
    size_t slash = _Path.find('/');
    std::string_view name = _Path.substr(0, slash);
    _Path = slash == std::string_view::npos ? std::string_view{} : _Path.substr(slash + 1);
    // Empty parts and "." stay on the current object, so "Arm//Hand" and "./Arm/Hand" both mean
    // "Arm/Hand". An empty path returns this transform.
    if (name.empty() || name == ".") continue;
    const Transform* next = nullptr;
    // The first child with the name is taken for good; a later sibling of the same name is not
    // tried if the rest of the path fails.
    for (Transform* child : current->m_Children) {
      if (child->GetGameObject().Name() == name) {
        next = child;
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

void Transform::SetSiblingIndex(int _Index) {
  if (!m_Parent) return;
  auto& siblings = m_Parent->m_Children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  // The index counts positions after this transform has been taken out: in A, B, C, moving A to 2
  // gives B, C, A. Values out of range go to the nearest end.
  int index = std::clamp(_Index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

bool Transform::IsChildOf(const Transform* _Ancestor) const {
  for (const Transform* t = this; t; t = t->m_Parent)
    if (t == _Ancestor) return true;
  return false;
}

std::string Transform::PathFrom(const Transform* _Ancestor) const {
  std::string path;
  // Names are put in front on the way up, without the ancestor's own. If _Ancestor is null or not
  // above this transform, the path begins with the topmost root.
  for (const Transform* t = this; t && t != _Ancestor; t = t->m_Parent)
    path = path.empty() ? t->GetGameObject().Name() : t->GetGameObject().Name() + "/" + path;
  return path;
}

}  // namespace engine
