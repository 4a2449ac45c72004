/*
 * Gives a ragdoll the pose and the look of another skeleton in two separate passes. Init covers
 * the pose alone, so the look needs its own call to CopyLookRecursive.
 */
#include "player/PlayerRagdoll.h"

#include <algorithm>
#include <memory>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Ragdoll.h"
#include "engine/Render.h"
#include "engine/Transform.h"

namespace straddle {

STRADDLE_COMPONENT(PlayerRagdoll);

void PlayerRagdoll::Describe(Fields& f) { f.Required("m_ParentHips", m_ParentHips).Names(); }

void PlayerRagdoll::Init(Transform* parentHips) { CopyBoneRecursive(m_ParentHips, parentHips); }

void PlayerRagdoll::CopyBoneRecursive(Transform* localBone, Transform* originBone) {
  // CopyPose takes the source first, the reverse of this method's order.
  Ragdoll::CopyPose(*originBone, *localBone);
}

void PlayerRagdoll::CopyLookRecursive(Transform* localBone, const Transform* originBone) {
  Renderer* to = localBone->GetGameObject().GetComponent<Renderer>();
  const Renderer* from = originBone->GetGameObject().GetComponent<Renderer>();
  // A pair lacking a renderer on either side is passed over, but its children are still visited.
  if (to && from) {
    to->SetMesh(from->Mesh());
    for (int i = 0; i < to->MaterialCount(); ++i) {
      // Surplus slots repeat the source's last material: three slots fed from two take 0, 1, 1.
      const Material* drawn = from->DrawnMaterial(std::min(i, from->MaterialCount() - 1));
      if (drawn) to->SetSharedMaterial(i, std::make_shared<Material>(*drawn));
    }
  }
  for (int i = 0; i < localBone->ChildCount(); ++i) {
    Transform& child = *localBone->GetChild(i);
    for (const Transform* source : originBone->Children())
      if (source->GetGameObject().Name() == child.GetGameObject().Name()) {
        // The first namesake wins; a child without one keeps its look, and its subtree is not
        // visited.
        CopyLookRecursive(&child, source);
        break;
      }
  }
}

}  // namespace straddle
