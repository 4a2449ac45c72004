/*
 * Writes each tap position to the transform that Awake stored, so Awake must run first.
 */
#include "input/Player_Tap.h"

#include "engine/ComponentRegistry.h"
#include "engine/Transform.h"

namespace straddle {

STRADDLE_COMPONENT(Player_Tap);

void Player_Tap::Awake() { m_Transform = &GetTransform(); }

void Player_Tap::OnTap(Vector3 _Pos) { m_Transform->SetPosition(_Pos); }

}  // namespace straddle
