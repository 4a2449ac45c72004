/*
 * Applies each drag offset to wherever the transform stands at that moment and ignores where a
 * drag starts or ends.
 */
#include "input/Player_InputRecorder.h"

#include "engine/ComponentRegistry.h"
#include "engine/Transform.h"

namespace straddle {

STRADDLE_COMPONENT(Player_InputRecorder);

void Player_InputRecorder::OnStartMove(Vector3) {}

void Player_InputRecorder::OnMove(Vector3 offset) { GetTransform().Translate(offset); }

void Player_InputRecorder::OnEndMove(Vector3) {}

}  // namespace straddle
