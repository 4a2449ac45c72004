#pragma once
// SelfDestroy: an object that removes itself once it has lived longer than
// m_Delay seconds of game time (strictly longer: at exactly the delay it is
// still there).

#include "engine/Component.h"
#include "framework/Straddle.h"

namespace straddle {

class SelfDestroy : public Component {
public:
  void Describe(Fields& fields) override;
  void Awake() override;
  void Update() override;

  // --- Authored ---
  float m_Delay = 1.0f;

  // --- Set at creation ---
  float m_Time = 0.0f;  // the game time when the object was created
};

}  // namespace straddle
