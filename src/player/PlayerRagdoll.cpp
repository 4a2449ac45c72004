#include "player/PlayerRagdoll.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Ragdoll.h"
#include "engine/Transform.h"

namespace straddle {

STRADDLE_COMPONENT(PlayerRagdoll);

void PlayerRagdoll::Describe(Fields& f) {
  f.Required("m_ParentHips", m_ParentHips);
  if (!m_ParentHips) f.Fail(f.Where("m_ParentHips"), "must name an object");
}

void PlayerRagdoll::Init(Transform* parentHips) { CopyBoneRecursive(m_ParentHips, parentHips); }

void PlayerRagdoll::CopyBoneRecursive(Transform* localBone, Transform* originBone) {
  Ragdoll::CopyPose(*originBone, *localBone);
}

}  // namespace straddle
