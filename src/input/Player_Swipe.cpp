/*
 * Accumulates offsets in its own copy of the position and writes it whole, so a swipe overwrites
 * any position set elsewhere since Awake.
 */
#include "input/Player_Swipe.h"

#include "engine/ComponentRegistry.h"
#include "engine/Transform.h"

namespace straddle {

STRADDLE_COMPONENT(Player_Swipe);

void Player_Swipe::Awake() {
  m_Transform = &GetTransform();
  m_Position = m_Transform->Position();
}

void Player_Swipe::OnStartMove(float) {}

void Player_Swipe::OnMove(float offset) {
  m_Position.x += offset;
  m_Transform->SetPosition(m_Position);
}

void Player_Swipe::OnEndMove(float) {}

}  // namespace straddle
