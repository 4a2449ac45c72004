/*
 * Presents a won level's reward and sees that it is paid before the level is left. Show computes
 * the reward and may start the badge animation, which changes only what is displayed. From there
 * the player either continues, which pays at once, or watches an ad, which triples the sum and
 * opens RewardPopupView, whose button calls back into ClaimReward. Both paths share m_FinalReward
 * and the credited and in-flight flags, which decide whether a payment may still start.
 */
#include "screens/SuccessView.h"

#include <string>
#include <utility>

#include "engine/Button.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "level/GameManager.h"
#include "presentation/NoticeView.h"
#include "screens/EndMiniGameView.h"
#include "screens/RewardPopupView.h"
#include "services/AdsManager.h"
#include "services/QLManager.h"

namespace straddle {

STRADDLE_COMPONENT(SuccessView);

namespace {

// Null when the service manager does not exist, so callers check the result before using ads.
AdsManager* Ads() { return QLManager::instance ? QLManager::instance->adsManager : nullptr; }

// Built by appending: GCC 12 misreads "+" + std::to_string(...) as an overlapping copy (-Wrestrict).
std::string Signed(int amount) {
  std::string text = "+";
  text += std::to_string(amount);
  return text;
}

}  // namespace

void SuccessView::Describe(Fields& fields) {
  View<SuccessView>::Describe(fields);
  fields.Required("m_Container", m_Container);
  fields.Required("m_Reward", m_Reward);
  fields.Required("m_ContinueButton", m_ContinueButton);
  fields.Required("m_ContinueLabel", m_ContinueLabel);
  fields.Required("m_Multiplier", m_Multiplier);
  fields.Field("m_MultiplierPlate", m_MultiplierPlate);
  fields.Required("m_RewardButton", m_RewardButton);
  // The count-up divides by it.
  fields.Field("m_RewardRiseDuration", m_RewardRiseDuration).Positive();
  fields.Field("m_RewardRiseCurve", m_RewardRiseCurve);
}

void SuccessView::Awake() {
  View<SuccessView>::Awake();
  m_GameManager = GameManager::Instance();
  m_ContinueButton->onClick.Add(this, [this] { OnContinueButton(); });
  m_RewardButton->onClick.Add(this, [this] { OnRewardButton(); });
}

void SuccessView::OnDestroy() {
  if (engine::IsAlive(m_ContinueButton)) m_ContinueButton->onClick.Remove(this);
  if (engine::IsAlive(m_RewardButton)) m_RewardButton->onClick.Remove(this);
}

void SuccessView::Show() {
  m_LevelReward = m_GameManager ? m_GameManager->GetLevelCurrency() : 0;
  m_EndMultiplier = m_GameManager ? m_GameManager->GetEndMultiplier() : 1;
  // For example, a level currency of 40 with an end multiplier of 3 gives 120, and a watched ad
  // later makes it 360.
  m_FinalReward = m_LevelReward * m_EndMultiplier;
  // The badge starts hidden whatever the multiplier; MultiplyReward brings it in after its first
  // wait.
  ShowBadge(false);
  if (m_LevelReward != 0) {
    m_Container->SetActive(true);
    m_Reward->SetText(Signed(m_LevelReward));
    if (m_EndMultiplier >= 2) StartRoutine(MultiplyReward());
  } else {
    m_Container->SetActive(false);
    // With no reward to show, the continue button takes its plain white caption straight away. In
    // the other branch it keeps its current caption until an ad has been watched.
    ShowContinueLabel();
  }
  View<SuccessView>::Show();
}

void SuccessView::ShowContinueLabel() {
  m_ContinueLabel->SetText(c_ContinueText);
  m_ContinueLabel->SetColor(Color::White());
}

void SuccessView::SetBadgeScale(float scale) { m_Multiplier->GetTransform().SetLocalScale(Vector3(scale)); }

// The badge has no plate of its own in the scene's colours: orange on the end
// platform's sand is barely seen, so it shows on a dark one.
void SuccessView::ShowBadge(bool shown) {
  if (m_MultiplierPlate) m_MultiplierPlate->SetActive(shown);
  m_Multiplier->GetGameObject().SetActive(shown);
}

Routine SuccessView::MultiplyReward() {
  co_await WaitSeconds{c_BadgeWait};
  // Scale and text are set while the badge is still hidden, so it does not appear at its old size
  // or with its old text.
  SetBadgeScale(c_BadgeMinScale);
  std::string badge = "x";
  badge += std::to_string(m_EndMultiplier);
  m_Multiplier->SetText(std::move(badge));
  ShowBadge(true);

  // Each stage's last frame is the one after its clock reached 1.
  float t = 0.0f;
  do {
    t += c_BadgeSpeed * Time::DeltaTime();
    SetBadgeScale(Mathf::Lerp(c_BadgeMinScale, 1.0f, t));
    co_await NextFrame{};
  } while (t < 1.0f);

  co_await WaitSeconds{c_BadgeWait};

  t = 0.0f;
  do {
    // The clock is a share of the duration: with 2 seconds, a 0.1 second frame adds 0.05. For a
    // rise from 40 to 120, a curve value of 0.5 shows "+80".
    t += Time::DeltaTime() / m_RewardRiseDuration;
    const float shown = Mathf::Lerp(static_cast<float>(m_LevelReward), static_cast<float>(m_FinalReward),
                                    m_RewardRiseCurve.Evaluate(t));
    m_Reward->SetText(Signed(Mathf::RoundToInt(shown)));
    co_await NextFrame{};
  } while (t < 1.0f);

  t = 0.0f;
  do {
    t += c_BadgeSpeed * Time::DeltaTime();
    SetBadgeScale(Mathf::Lerp(1.0f, c_BadgeMinScale, t));
    co_await NextFrame{};
  } while (t < 1.0f);
  ShowBadge(false);
}

void SuccessView::OnRewardButton() {
  AdsManager* ads = Ads();
  // The ad service outlives the scene: the answer may find this screen gone.
  if (!ads || !ads->ShowRewarded([self = Ref<SuccessView>(this)](bool watched) {
        // The weak reference is resolved when the answer arrives, not when the ad is requested,
        // and a destroyed view is skipped.
        if (SuccessView* view = self.Get()) view->OnRewardedAd(watched);
      }))
    NoticeView::TellNoVideo();
}

void SuccessView::OnRewardedAd(bool watched) {
  // A reward already paid cannot be tripled any more.
  if (!watched || m_RewardCredited || m_ClaimInFlight) return;
  EndMiniGameView* endView = EndMiniGameView::Instance();
  if (endView && endView->IsVisible()) endView->Hide();
  // Hides the counter and the tripling button together, so no further ad can be asked for from
  // this screen while the pop-up is open.
  m_Container->SetActive(false);
  ShowContinueLabel();
  m_FinalReward *= c_RewardedFactor;
  if (RewardPopupView* popup = RewardPopupView::Instance()) popup->Show(m_FinalReward);
}

void SuccessView::ClaimReward() {
  if (m_RewardCredited || m_ClaimInFlight || !m_GameManager) return;
  // Set before the call, so that a callback arriving at once would still find the flag to clear.
  // While it is set, further claims are refused and continue only notes the wish to leave.
  m_ClaimInFlight = true;
  m_GameManager->EarnCurrency(m_FinalReward, false, [self = Ref<SuccessView>(this)] {
    if (SuccessView* view = self.Get()) view->OnClaimEnded();
  });
}

void SuccessView::OnClaimEnded() {
  m_ClaimInFlight = false;
  m_RewardCredited = true;
  // Continue was pressed while the claim was under way, so the departure it put off happens now.
  if (m_LeaveAfterClaim) LeaveLevel();
}

void SuccessView::OnContinueButton() {
  // The claim's coins land first; leaving now would load the scene over them.
  if (m_ClaimInFlight) {
    m_LeaveAfterClaim = true;
    return;
  }
  if (!m_RewardCredited && m_GameManager) {
    // Marked as paid before leaving, so another press or a late ad answer cannot pay the same
    // reward again.
    m_RewardCredited = true;
    m_GameManager->EarnCurrency(m_FinalReward, true, nullptr);
  }
  LeaveLevel();
}

void SuccessView::LeaveLevel() {
  m_LeaveAfterClaim = false;
  // The level does not wait for the ad: the callback passed here does nothing, and OnLevelFinished
  // follows immediately.
  if (AdsManager* ads = Ads()) ads->ShowInterstitial([] {}, -1.0f, false);
  if (m_GameManager) m_GameManager->OnLevelFinished();
}

}  // namespace straddle
