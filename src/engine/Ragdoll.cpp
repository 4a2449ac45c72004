/*
 * Poses a bone hierarchy and switches its bodies between kinematic and dynamic, while joints
 * register with PhysicsScene as they enable. CopyPoseFrom poses the bones first and then clears
 * the joints' distances, so lengths measured in the old pose are not enforced on the new one.
 * Bodies are looked up anew on each call, so bones added later are included.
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

void RagdollJoint::Describe(Fields& _Fields) { _Fields.Field("m_ConnectedBody", m_ConnectedBody); }

void RagdollJoint::OnEnable() { PhysicsScene::Register(*this); }
void RagdollJoint::OnDisable() { PhysicsScene::Unregister(*this); }

Rigidbody* RagdollJoint::Body() const { return GetComponent<Rigidbody>(); }

Rigidbody* RagdollJoint::ConnectedBody() const {
  // An explicit body wins. Otherwise the search starts at the parent, which keeps this bone's own
  // body out of it; a bone without a parent gets nullptr.
  if (m_ConnectedBody) return m_ConnectedBody.Get();
  Transform* parent = GetTransform().Parent();
  return parent ? parent->GetGameObject().GetComponentInParent<Rigidbody>() : nullptr;
}

void RagdollJoint::SetConnectedBody(Rigidbody* _Body) {
  m_ConnectedBody = _Body;
  ResetDistance();
}

// --- Ragdoll ------------------------------------------------------------------------

void Ragdoll::Describe(Fields& _Fields) { _Fields.Field("m_Root", m_Root); }

Transform& Ragdoll::Root() const { return m_Root ? *m_Root : GetTransform(); }

void Ragdoll::CopyPose(const Transform& _From, Transform& _To) {
  _To.SetLocalPosition(_From.LocalPosition());
  _To.SetLocalRotation(_From.LocalRotation());
  for (int i = 0; i < _To.ChildCount(); ++i) {
    Transform& child = *_To.GetChild(i);
    // The first source child with the name wins, so two children of _To sharing a name both take
    // its pose.
    for (const Transform* source : _From.Children()) {
      if (source->GetGameObject().Name() == child.GetGameObject().Name()) {
        CopyPose(*source, child);
        break;
      }
    }
  }
}

void Ragdoll::CopyPoseFrom(const Transform& _From) {
  Transform& root = Root();
  CopyPose(_From, root);
  for (RagdollJoint* joint : root.GetGameObject().GetComponentsInChildren<RagdollJoint>(true)) joint->ResetDistance();
}

std::vector<Rigidbody*> Ragdoll::Bodies() const {
  return Root().GetGameObject().GetComponentsInChildren<Rigidbody>(true);
}

void Ragdoll::SetKinematic(bool _IsKinematic) {
  for (Rigidbody* body : Bodies()) body->SetKinematic(_IsKinematic);
}

}  // namespace engine
