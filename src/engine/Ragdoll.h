#pragma once
// Ragdoll: a limp body made of bone bodies held together by joints.
//
//   RagdollJoint   on a bone with a Rigidbody: keeps the bone at its distance
//                  from the connected body (by default the nearest body on a
//                  parent bone); the distance is measured the first step the
//                  joint is simulated, so a pose copied before then is kept
//   Ragdoll        on the ragdoll's root object: the bone hierarchy under
//                  m_Root, pose copying, and switching every bone body
//                  between kinematic and dynamic
//
// Joints are distance constraints solved a few times per sub-step together
// with the ground contacts; a parent bone turns to keep facing its first
// jointed child, so limbs fold instead of sliding apart.

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {

class Rigidbody;
class Transform;

class RagdollJoint : public Component {
public:
  void Describe(Fields& fields) override;
  void OnEnable() override;
  void OnDisable() override;

  // This bone's body, and the body it hangs from (nullptr: none found).
  Rigidbody* Body() const;
  Rigidbody* ConnectedBody() const;
  void SetConnectedBody(Rigidbody* body);

  // The kept distance; negative until it is measured.
  float Distance() const { return m_Distance; }
  // Counts every change to any joint's connected body: with
  // GameObject::Stamp it tells the solver its joints' ends stand as they were.
  static uint64_t Edits() { return s_Edits; }
  // Measure again at the next step (after a new pose).
  void ResetDistance() { m_Distance = -1.0f; }

private:
  friend class BodySolver;
  Ref<Rigidbody> m_ConnectedBody;
  float m_Distance = -1.0f;
  static inline uint64_t s_Edits = 0;
};

class Ragdoll : public Component {
public:
  void Describe(Fields& fields) override;

  // Copies from's local position and rotation onto to, then recursively
  // onto each child of to from the direct child of from with its name.
  // Bones without a namesake keep their pose; scale is never copied.
  static void CopyPose(const Transform& from, Transform& to);

  // m_Root, or this object when none is set.
  Transform& Root() const;
  void SetRoot(Transform* root) { m_Root = root; }
  // CopyPose onto m_Root, then every joint measures its distance afresh.
  void CopyPoseFrom(const Transform& from);
  // Every body under m_Root (m_Root included), depth first.
  std::vector<Rigidbody*> Bodies() const;
  void SetKinematic(bool isKinematic);

private:
  Transform* m_Root = nullptr;
};

}  // namespace engine
