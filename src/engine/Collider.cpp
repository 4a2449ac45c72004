/*
 * Turns a collider's authored sizes and its Transform into a world-space Shape, built only when
 * asked for. WorldShape walks the parents through ComposeWorld, hands the pose to the subclass's
 * BuildShape, and keeps the shape and its bounds until the Transform chain or the collider's own
 * fields change. Enabling and disabling add the collider to PhysicsScene and take it out.
 */
#include "engine/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Physics.h"
#include "engine/Rigidbody.h"

namespace engine {

// Registration runs during static initialisation under the class's own name, so renaming a class
// changes the name that scenes and templates must use.
STRADDLE_COMPONENT(SphereCollider);
STRADDLE_COMPONENT(BoxCollider);
STRADDLE_COMPONENT(CapsuleCollider);

namespace {

// The world point of local, and the world rotation and lossy scale, in one
// walk up the parents (the composition Transform uses).
void ComposeWorld(const Transform& transform, const Vector3& local, Vector3& point, Quaternion& rotation,
                  Vector3& scale) {
  point = local;
  rotation = Rot::Identity;
  scale = Vector3(1.0f);
  for (const Transform* t = &transform; t; t = t->Parent()) {
    // Scale first, then rotation, then position: a local x of 1 under scale 2 and position 5 lands
    // at 7 when nothing is rotated. The result is then a point in the parent's space, ready for
    // the next step up.
    point = t->LocalPosition() + t->LocalRotation() * (t->LocalScale() * point);
    rotation = t->LocalRotation() * rotation;
    // Scales multiply axis by axis without regard to rotation, so for a rotated child of an
    // unevenly scaled parent this is an approximation.
    scale = t->LocalScale() * scale;
  }
  rotation = glm::normalize(rotation);
}

float MaxComponent(const Vector3& v) { return std::max({v.x, v.y, v.z}); }

}  // namespace

// --- Collider ---------------------------------------------------------------------

void Collider::Describe(Fields& fields) {
  // Marking before the fields are read is enough, because the shape is rebuilt at the next
  // WorldShape call and not here.
  ShapeChanged();
  fields.Field("m_Center", m_Center);
  fields.Field("m_IsTrigger", m_IsTrigger);
}

void Collider::OnEnable() { PhysicsScene::Register(*this); }
void Collider::OnDisable() { PhysicsScene::Unregister(*this); }

int Collider::Layer() const { return GetGameObject().Layer(); }

const Shape& Collider::WorldShape() const {
  const Transform& transform = GetGameObject().GetTransform();
  if (m_ShapeValid && !transform.ChangedSince(m_ShapeClock)) return m_Shape;
  Pose pose;
  ComposeWorld(transform, m_Center, pose.center, pose.rotation, pose.scale);
  m_Shape = BuildShape(pose);
  m_Bounds = m_Shape.Bounds();
  m_ShapeClock = Transform::Clock();
  m_ShapeValid = true;
  return m_Shape;
}

Rigidbody* Collider::AttachedRigidbody() const {
  // The search starts at the collider's own object; a disabled or destroyed body is passed over
  // and the climb goes on.
  for (const Transform* t = &GetTransform(); t; t = t->Parent())
    for (const auto& component : t->GetGameObject().Components())
      if (auto* body = component->As<Rigidbody>(); body && body->IsAlive() && body->IsEnabled()) return body;
  return nullptr;
}

// --- Shapes -----------------------------------------------------------------------

void SphereCollider::Describe(Fields& fields) {
  Collider::Describe(fields);
  fields.Field("m_Radius", m_Radius);
  if (m_Radius < 0.0f) fields.Fail("m_Radius", "must not be negative");
}

Shape SphereCollider::BuildShape(const Pose& pose) const {
  return Shape::Sphere(pose.center, std::fabs(m_Radius) * MaxComponent(glm::abs(pose.scale)));
}

void BoxCollider::Describe(Fields& fields) {
  Collider::Describe(fields);
  fields.Field("m_Size", m_Size);
  if (m_Size.x < 0.0f || m_Size.y < 0.0f || m_Size.z < 0.0f) fields.Fail("m_Size", "must not be negative");
}

Shape BoxCollider::BuildShape(const Pose& pose) const {
  // Box takes half extents, kept positive under a mirroring scale: size 2 at scale -3 gives 3.
  return Shape::Box(pose.center, pose.rotation, glm::abs(m_Size * pose.scale) * 0.5f);
}

void CapsuleCollider::Describe(Fields& fields) {
  Collider::Describe(fields);
  fields.Field("m_Radius", m_Radius);
  fields.Field("m_Height", m_Height);
  fields.Field("m_Direction", m_Direction);
  if (m_Radius < 0.0f) fields.Fail("m_Radius", "must not be negative");
  if (m_Height < 0.0f) fields.Fail("m_Height", "must not be negative");
  if (m_Direction < 0 || m_Direction > 2) fields.Fail("m_Direction", "must be 0 (x), 1 (y) or 2 (z)");
}

Shape CapsuleCollider::BuildShape(const Pose& pose) const {
  // SetDirection stores any number, so the axis is clamped before it indexes the vectors.
  int axis = std::clamp(m_Direction, 0, 2);
  Vector3 scale = glm::abs(pose.scale);
  // The modulo picks the two axes across the capsule: for axis 1 they are 2 and 0.
  float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  float radius = std::fabs(m_Radius) * across;
  float height = std::fabs(m_Height) * scale[axis];
  // A capsule shorter than its diameter is a sphere.
  float half = std::max(0.0f, height * 0.5f - radius);
  Vector3 center = pose.center;
  Vector3 along(0.0f);
  along[axis] = 1.0f;
  // The offset runs from the middle to one cap's centre: radius 0.5 and height 2 at scale 1 give
  // 0.5, and the cap's radius carries the end to 1.
  Vector3 offset = pose.rotation * along * half;
  return Shape::Capsule(center - offset, center + offset, radius);
}

}  // namespace engine
