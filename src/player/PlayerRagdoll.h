#pragma once
// PlayerRagdoll: the limp body left behind at death. A copy of the ragdoll
// template is made at the body's place and given the body's pose, bone by
// bone, matched by name under matching parents.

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

  void Describe(Fields& _Fields) override;

  // Copies the pose of the skeleton under _ParentHips onto this ragdoll's.
  void Init(Transform* _ParentHips);
  // Local position and rotation of _OriginBone and its namesake descendants
  // onto _LocalBone's hierarchy; bones without a namesake keep their pose,
  // scale is never copied.
  static void CopyBoneRecursive(Transform* _LocalBone, Transform* _OriginBone);
};

}  // namespace straddle
