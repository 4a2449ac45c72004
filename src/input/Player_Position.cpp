/*
 * Uses the transform stored by Awake, so Awake must run before a drag. The end sets an absolute
 * position, which drops any drift of the summed moves.
 */
#include "input/Player_Position.h"

#include "engine/ComponentRegistry.h"
#include "engine/Transform.h"

namespace straddle {

STRADDLE_COMPONENT(Player_Position);

void Player_Position::Awake() { m_Transform = &GetTransform(); }

void Player_Position::OnStartMove(Vector3 _Pos) { m_Transform->SetPosition(_Pos); }

void Player_Position::OnMove(Vector3 _Offset) { m_Transform->Translate(_Offset); }

void Player_Position::OnEndMove(Vector3 _Pos) { m_Transform->SetPosition(_Pos); }

}  // namespace straddle
