/*
 * Copies poses between bone hierarchies and keeps each joint's connected body and measured
 * distance in step with them. Joints register with the physics scene while enabled. Whatever
 * changes a pose or a connection through these methods also resets the distance, so that the old
 * length is not enforced on the new arrangement.
 */
#include "engine/Ragdoll.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Physics.h"
#include "engine/Rigidbody.h"

namespace engine {

STRADDLE_COMPONENT(RagdollJoint);
STRADDLE_COMPONENT(Ragdoll);

// --- RagdollJoint -------------------------------------------------------------------

void RagdollJoint::Describe(Fields& fields) {
  // Reading fields may replace the connected body, so it counts as an edit even if the value ends
  // up the same.
  ++s_Edits;
  fields.Field("m_ConnectedBody", m_ConnectedBody);
}

void RagdollJoint::OnEnable() { PhysicsScene::Register(*this); }
void RagdollJoint::OnDisable() { PhysicsScene::Unregister(*this); }

Rigidbody* RagdollJoint::Body() const { return GetComponent<Rigidbody>(); }

Rigidbody* RagdollJoint::ConnectedBody() const {
  if (m_ConnectedBody) return m_ConnectedBody.Get();
  // The search starts at the parent, so the bone's own body is not found as its own anchor.
  Transform* parent = GetTransform().Parent();
  return parent ? parent->GetGameObject().GetComponentInParent<Rigidbody>() : nullptr;
}

void RagdollJoint::SetConnectedBody(Rigidbody* body) {
  ++s_Edits;
  m_ConnectedBody = body;
  ResetDistance();
}

// --- Ragdoll ------------------------------------------------------------------------

void Ragdoll::Describe(Fields& fields) { fields.Field("m_Root", m_Root); }

Transform& Ragdoll::Root() const { return m_Root ? *m_Root : GetTransform(); }

void Ragdoll::CopyPose(const Transform& from, Transform& to) {
  to.SetLocalPosition(from.LocalPosition());
  to.SetLocalRotation(from.LocalRotation());
  for (int i = 0; i < to.ChildCount(); ++i) {
    Transform& child = *to.GetChild(i);
    for (const Transform* source : from.Children()) {
      // The first source child with the name wins; later namesakes are ignored.
      if (source->GetGameObject().Name() == child.GetGameObject().Name()) {
        CopyPose(*source, child);
        break;
      }
    }
  }
}

void Ragdoll::CopyPoseFrom(const Transform& from) {
  Transform& root = Root();
  CopyPose(from, root);
  // Runs after the whole pose is written, and takes in joints on inactive objects too.
  for (RagdollJoint* joint : root.GetGameObject().GetComponentsInChildren<RagdollJoint>(true)) joint->ResetDistance();
}

std::vector<Rigidbody*> Ragdoll::Bodies() const {
  return Root().GetGameObject().GetComponentsInChildren<Rigidbody>(true);
}

void Ragdoll::SetKinematic(bool isKinematic) {
  for (Rigidbody* body : Bodies()) body->SetKinematic(isKinematic);
}

}  // namespace engine
