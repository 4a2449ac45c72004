/*
 * Writes world positions straight to the transform, which is why the body is kinematic from Awake
 * on: physics moves it only after Die.
 */
#include "elements/RideTile.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Rigidbody.h"
#include "engine/Transform.h"

namespace straddle {

STRADDLE_COMPONENT(RideTile);

void RideTile::Describe(Fields& fields) { fields.Required("m_Rigidbody", m_Rigidbody); }

void RideTile::Awake() {
  m_Rigidbody->SetKinematic(true);
  m_BaseY = GetTransform().LocalPosition().y;
}

void RideTile::UpdatePos(float xPos, float yPos, float zPos) {
  GetTransform().SetPosition({xPos, m_BaseY + yPos, zPos});
}

void RideTile::Die() { m_Rigidbody->SetKinematic(false); }

void RideTile::FollowFeet(RideTile& left, RideTile& right, float rightFootX) {
  // Mirrored about world x 0: a right foot at 0.8 puts the left platform at -0.8. The y and z are
  // read back and kept.
  for (auto [tile, x] : {std::pair{&left, -rightFootX}, std::pair{&right, rightFootX}}) {
    Transform& transform = tile->GetTransform();
    Vector3 position = transform.Position();
    position.x = x;
    transform.SetPosition(position);
  }
}

}  // namespace straddle
