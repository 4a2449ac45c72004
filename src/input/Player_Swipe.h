#pragma once
// Player_Swipe: slides its object along x by each swipe offset, from where it
// stood at creation.

#include "engine/Component.h"
#include "framework/Straddle.h"
#include "input/ISwipeController.h"

namespace straddle {

class Player_Swipe : public Component, public ISwipeController {
public:
  Transform* m_Transform = nullptr;
  Vector3 m_Position{0.0f};

  void Awake() override;
  void OnStartMove(float pos) override;
  void OnMove(float offset) override;
  void OnEndMove(float pos) override;
};

}  // namespace straddle
