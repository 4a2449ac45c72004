/*
 * Offers a retry or a skip after a loss, and both end by loading the game scene. The retry loads
 * it at once; the skip waits for the rewarded ad's answer in OnSkipAd. Awake wires the buttons and
 * OnDestroy unwires them.
 */
#include "screens/FailureView.h"

#include "engine/Button.h"
#include "engine/ComponentRegistry.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "framework/SaveManager.h"
#include "level/GameManager.h"
#include "presentation/NoticeView.h"
#include "services/AdsManager.h"
#include "services/QLManager.h"

namespace straddle {

STRADDLE_COMPONENT(FailureView);

namespace {

AdsManager* Ads() { return QLManager::instance ? QLManager::instance->adsManager : nullptr; }

}  // namespace

void FailureView::Describe(Fields& fields) {
  View<FailureView>::Describe(fields);
  fields.Required("m_ContinueButton", m_ContinueButton);
  fields.Required("m_SkipButton", m_SkipButton);
}

void FailureView::Awake() {
  View<FailureView>::Awake();
  m_ContinueButton->onClick.Add(this, [this] { OnContinueButton(); });
  m_SkipButton->onClick.Add(this, [this] { OnSkip(); });
}

void FailureView::OnDestroy() {
  // On teardown a button may be destroyed before this view.
  if (engine::IsAlive(m_ContinueButton)) m_ContinueButton->onClick.Remove(this);
  if (engine::IsAlive(m_SkipButton)) m_SkipButton->onClick.Remove(this);
}

void FailureView::OnContinueButton() {
  // The callback is empty because the load below does not wait for the ad's end.
  if (AdsManager* ads = Ads()) ads->ShowInterstitial([] {}, -1.0f, false);
  World::Current().LoadScene(GameManager::c_GameScene);
}

void FailureView::OnSkip() {
  // No ad service and a refused request end alike: a notice, with the screen left up.
  AdsManager* ads = Ads();
  // The ad service outlives the scene: the answer may find this screen gone.
  if (!ads || !ads->ShowRewarded([self = Ref<FailureView>(this)](bool watched) {
        if (FailureView* view = self.Get()) view->OnSkipAd(watched);
      }))
    NoticeView::TellNoVideo();
}

void FailureView::OnSkipAd(bool watched) {
  if (!watched) return;
  // The level goes up before the scene load is requested; an unfinished ad changes nothing.
  SaveManager::Instance()->LevelUp();
  World::Current().LoadScene(GameManager::c_GameScene);
}

}  // namespace straddle
