#pragma once
// ExtraLife: the floating marker of the second life.
//
// The model turns once a second until Hit(); then the model hides, the burst
// effect is left where it is in the world, and both are gone two seconds
// later while the player runs on.

#include "engine/Component.h"
#include "framework/Straddle.h"

namespace straddle {

class ExtraLife : public Component {
public:
  static constexpr float c_DestroyDelay = 2.0f;

  void Describe(Fields& fields) override;
  void Awake() override;

  // The second life absorbed a death.
  void Hit();

  // --- Authored ---
  Transform* m_ModelTr = nullptr;  // a child: it is hidden on Hit
  GameObject* m_HitGo = nullptr;   // a child, hidden until Hit

private:
  Routine SpinCoroutine();
  Routine DestroyCoroutine();

  RoutineHandle m_Spin;
};

}  // namespace straddle
