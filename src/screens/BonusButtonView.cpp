#include "screens/BonusButtonView.h"

#include <utility>

#include "engine/Button.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "level/GameManager.h"
#include "presentation/NoticeView.h"
#include "rewards/BonusData.h"
#include "rewards/BonusManager.h"
#include "services/AdsManager.h"
#include "services/QLManager.h"

namespace straddle {

STRADDLE_COMPONENT(BonusButtonView);

void BonusButtonView::Describe(Fields& fields) {
  fields.Required("m_Icon", m_Icon);
  fields.Required("m_Desc", m_Desc);
  fields.Required("m_RVButton", m_RVButton);
}

void BonusButtonView::Awake() {
  m_RVButton->onClick.Add(this, [this] { OnBonusSelected(); });
  // Locked until an ad is ready; a tap meanwhile says why nothing happens.
  m_RVButton->onLockedClick.Add(this, [] { NoticeView::TellNoVideo(); });
}

void BonusButtonView::OnDestroy() {
  if (engine::IsAlive(m_RVButton)) {
    m_RVButton->onClick.Remove(this);
    m_RVButton->onLockedClick.Remove(this);
  }
}

void BonusButtonView::Init(std::shared_ptr<BonusData> bonusData) {
  m_BonusManager = BonusManager::Instance();
  m_BonusData = std::move(bonusData);
  m_Icon->SetSprite(m_BonusData->m_Icon);
  m_Desc->SetText(m_BonusData->m_Desc);
  StartRoutine(WaitRewarded());
}

void BonusButtonView::OnBonusSelected() {
  if (!QLManager::instance || !QLManager::instance->adsManager) {
    NoticeView::TellNoVideo();
    return;
  }
  // The ad answers frames later; the offer may be gone by then.
  Ref<BonusButtonView> self(this);
  const bool shown = QLManager::instance->adsManager->ShowRewarded([self](bool watched) {
    if (BonusButtonView* offer = self.Get()) offer->OnRewardedEnded(watched);
  });
  if (!shown) NoticeView::TellNoVideo();
}

// Locked until the first moment an ad is ready, then open for good.
Routine BonusButtonView::WaitRewarded() {
  m_RVButton->SetInteractable(false);
  while (!IsRewardedReady()) co_await NextFrame{};
  m_RVButton->SetInteractable(true);
}

bool BonusButtonView::IsRewardedReady() {
  return QLManager::instance && QLManager::instance->adsManager &&
         QLManager::instance->adsManager->IsRewardBasedVideo();
}

// Unlocked, the bonus takes effect through a fresh scene: the level starts
// again with it, and the menu shows its badge.
void BonusButtonView::OnRewardedEnded(bool watched) {
  if (!watched) return;
  if (m_BonusManager) m_BonusManager->UnlockBonus(*m_BonusData);
  World::Current().LoadScene(GameManager::c_GameScene);
}

}  // namespace straddle
