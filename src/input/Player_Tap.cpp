/*
 * Jumps the object to each tap through the transform cached in Awake, which must come first.
 */
#include "input/Player_Tap.h"

#include "engine/ComponentRegistry.h"
#include "engine/Transform.h"

namespace straddle {

STRADDLE_COMPONENT(Player_Tap);

void Player_Tap::Awake() { m_Transform = &GetTransform(); }

void Player_Tap::OnTap(Vector3 pos) { m_Transform->SetPosition(pos); }

}  // namespace straddle
