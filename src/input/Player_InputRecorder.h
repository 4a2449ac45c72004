#pragma once
// Player_InputRecorder: the drag receiver of the input recorder's scene; each
// move adds the offset to its object's position.

#include "engine/Component.h"
#include "framework/Straddle.h"
#include "input/IPositionController.h"

namespace straddle {

class Player_InputRecorder : public Component, public IPositionController {
public:
  void OnStartMove(Vector3 pos) override;
  void OnMove(Vector3 offset) override;
  void OnEndMove(Vector3 pos) override;
};

}  // namespace straddle
