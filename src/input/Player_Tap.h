#pragma once
// Player_Tap: moves its object to each tap.

#include "engine/Component.h"
#include "framework/Straddle.h"
#include "input/ITapController.h"

namespace straddle {

class Player_Tap : public Component, public ITapController {
public:
  Transform* m_Transform = nullptr;

  void Awake() override;
  void OnTap(Vector3 pos) override;
};

}  // namespace straddle
