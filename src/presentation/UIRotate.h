#pragma once
// UIRotate: a spinning UI decoration (rays behind a reward, a glow behind a
// title). Every frame it turns its object about its own z axis by m_Speed
// degrees per second of game time.

#include "engine/Component.h"
#include "framework/Straddle.h"

namespace straddle {

class UIRotate : public Component {
public:
  void Describe(Fields& fields) override;
  void Update() override;

  // --- Authored ---
  float m_Speed = 0.0f;  // degrees per second; positive turns counter-clockwise on screen
};

}  // namespace straddle
