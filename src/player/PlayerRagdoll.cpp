/*
 * Poses this ragdoll's skeleton like another one by handing both root bones to the engine's pose
 * copy.
 */
#include "player/PlayerRagdoll.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Ragdoll.h"
#include "engine/Transform.h"

namespace straddle {

STRADDLE_COMPONENT(PlayerRagdoll);

void PlayerRagdoll::Describe(Fields& _F) {
  _F.Required("m_ParentHips", m_ParentHips);
  if (!m_ParentHips) _F.Fail(_F.Where("m_ParentHips"), "must name an object");
}

void PlayerRagdoll::Init(Transform* _ParentHips) { CopyBoneRecursive(m_ParentHips, _ParentHips); }

void PlayerRagdoll::CopyBoneRecursive(Transform* _LocalBone, Transform* _OriginBone) {
  // CopyPose takes the source first, the reverse of this method's own parameter order.
  Ragdoll::CopyPose(*_OriginBone, *_LocalBone);
}

}  // namespace straddle
