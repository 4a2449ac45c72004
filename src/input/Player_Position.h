#pragma once
// Player_Position: follows a drag. The start and the end place the object at
// the given position; each move adds the offset.

#include "engine/Component.h"
#include "framework/Straddle.h"
#include "input/IPositionController.h"

namespace straddle {

class Player_Position : public Component, public IPositionController {
public:
  Transform* m_Transform = nullptr;

  void Awake() override;
  void OnStartMove(Vector3 pos) override;
  void OnMove(Vector3 offset) override;
  void OnEndMove(Vector3 pos) override;
};

}  // namespace straddle
