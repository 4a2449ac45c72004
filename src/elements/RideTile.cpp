/*
 * Places a ride's two foot platforms by writing their world positions, until Die hands the body
 * over to physics.
 */
#include "elements/RideTile.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Rigidbody.h"
#include "engine/Transform.h"

namespace straddle {

STRADDLE_COMPONENT(RideTile);

void RideTile::Describe(Fields& _Fields) { _Fields.Required("m_Rigidbody", m_Rigidbody); }

void RideTile::Awake() {
  m_Rigidbody->SetKinematic(true);
  m_BaseY = GetTransform().LocalPosition().y;
}

void RideTile::UpdatePos(float _XPos, float _YPos, float _ZPos) {
  GetTransform().SetPosition({_XPos, m_BaseY + _YPos, _ZPos});
}

void RideTile::Die() { m_Rigidbody->SetKinematic(false); }

void RideTile::FollowFeet(RideTile& _Left, RideTile& _Right, float _RightFootX) {
  // Negating x mirrors the left platform about x 0: a right foot at 1.5 puts the tiles at -1.5 and
  // 1.5, each keeping its own y and z.
  for (auto [tile, x] : {std::pair{&_Left, -_RightFootX}, std::pair{&_Right, _RightFootX}}) {
    Transform& transform = tile->GetTransform();
    Vector3 position = transform.Position();
    position.x = x;
    transform.SetPosition(position);
  }
}

}  // namespace straddle
