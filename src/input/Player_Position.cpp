/*
 * Caches the transform in Awake, which must run before any drag call, then sets the position
 * absolutely at both ends of a drag.
 */
#include "input/Player_Position.h"

#include "engine/ComponentRegistry.h"
#include "engine/Transform.h"

namespace straddle {

STRADDLE_COMPONENT(Player_Position);

void Player_Position::Awake() { m_Transform = &GetTransform(); }

void Player_Position::OnStartMove(Vector3 pos) { m_Transform->SetPosition(pos); }

void Player_Position::OnMove(Vector3 offset) { m_Transform->Translate(offset); }

void Player_Position::OnEndMove(Vector3 pos) { m_Transform->SetPosition(pos); }

}  // namespace straddle
