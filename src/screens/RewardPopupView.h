#pragma once
// RewardPopupView: the pop-up that hands out the tripled reward. One claim
// per showing: the claim button locks until the pop-up is shown again, and
// the pop-up hides itself a second after the claim.

#include "engine/Routine.h"
#include "framework/View.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace straddle {

class RewardPopupView : public View<RewardPopupView> {
public:
  static constexpr float c_HideDelay = 1.0f;  // seconds after the claim

  void Describe(Fields& fields) override;
  void Awake() override;
  void OnDestroy() override;

  using View<RewardPopupView>::Show;
  // Shows the amount (no sign) with the claim button ready.
  void Show(int value);
  void OnClaim();
  Routine WaitAndHide();

  // --- Authored ---
  Button* m_ClaimButton = nullptr;
  Text* m_RewardLabel = nullptr;
};

}  // namespace straddle
