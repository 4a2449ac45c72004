#pragma once
// PNJ: a bystander beside the end of the level. It idles in one of its
// m_IdleCount idle variants (the animator's integer "Idle_pick", drawn once at
// creation from the shared generator), cheers ("Victory") when the level is
// won and despairs ("Defeat") when it is lost.

#include "engine/Component.h"
#include "framework/GamePhase.h"
#include "framework/Straddle.h"

namespace engine {
class Animator;
}

namespace straddle {

class PNJ : public Component {
public:
  static constexpr const char* c_IdlePickParameter = "Idle_pick";
  static constexpr const char* c_VictoryTrigger = "Victory";
  static constexpr const char* c_DefeatTrigger = "Defeat";

  void Describe(Fields& fields) override;
  void Awake() override;
  void OnDestroy() override;

  // --- Authored ---
  int m_IdleCount = 2;

  // --- Found at creation ---
  Animator* m_Animator = nullptr;  // on this object or below it

private:
  void OnGamePhaseChanged(GamePhase old, GamePhase newValue);
};

}  // namespace straddle
