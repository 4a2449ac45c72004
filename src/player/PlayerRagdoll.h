#pragma once
// PlayerRagdoll: the limp body left behind at death. A copy of the ragdoll
// template is made at the body's place and given the body's pose and look
// (the worn skin), bone by bone, matched by name under matching parents.

#include "engine/Component.h"
#include "framework/Straddle.h"

namespace engine {
class Transform;
}  // namespace engine

namespace straddle {

class PlayerRagdoll : public Component {
public:
  // Authored: the root bone of the ragdoll's skeleton.
  Transform* m_ParentHips = nullptr;

  void Describe(Fields& fields) override;

  // Copies the pose of the skeleton under parentHips onto this ragdoll's.
  void Init(Transform* parentHips);
  // Local position and rotation of originBone and its namesake descendants
  // onto localBone's hierarchy; bones without a namesake keep their pose,
  // scale is never copied.
  static void CopyBoneRecursive(Transform* localBone, Transform* originBone);
  // The look of originBone's hierarchy onto localBone's, matched the same
  // way: each renderer takes its namesake's mesh and the materials it draws
  // (its own copies included, so a glow or a skin's colours carry over).
  static void CopyLookRecursive(Transform* localBone, const Transform* originBone);
};

}  // namespace straddle
