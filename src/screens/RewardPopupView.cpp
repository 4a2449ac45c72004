/*
 * Shows an amount with a claim button and, on a click, passes the claim to SuccessView and hides a
 * moment later. The label is display only: the sum paid is the one SuccessView holds when
 * ClaimReward runs.
 */
#include "screens/RewardPopupView.h"

#include <string>

#include "engine/Button.h"
#include "engine/ComponentRegistry.h"
#include "engine/Text.h"
#include "screens/SuccessView.h"

namespace straddle {

STRADDLE_COMPONENT(RewardPopupView);

void RewardPopupView::Describe(Fields& fields) {
  View<RewardPopupView>::Describe(fields);
  fields.Required("m_ClaimButton", m_ClaimButton);
  fields.Required("m_RewardLabel", m_RewardLabel);
}

void RewardPopupView::Awake() {
  View<RewardPopupView>::Awake();
  m_ClaimButton->onClick.Add(this, [this] { OnClaim(); });
}

void RewardPopupView::OnDestroy() {
  if (engine::IsAlive(m_ClaimButton)) m_ClaimButton->onClick.Remove(this);
}

void RewardPopupView::Show(int value) {
  m_ClaimButton->SetInteractable(true);
  m_RewardLabel->SetText(std::to_string(value));
  View<RewardPopupView>::Show();
}

void RewardPopupView::OnClaim() {
  // Locked before the claim is passed on, so the button takes no second click during the hide
  // delay. Show(int) unlocks it.
  m_ClaimButton->SetInteractable(false);
  if (SuccessView* success = SuccessView::Instance()) success->ClaimReward();
  StartRoutine(WaitAndHide());
}

Routine RewardPopupView::WaitAndHide() {
  co_await WaitSeconds{c_HideDelay};
  Hide();
}

}  // namespace straddle
