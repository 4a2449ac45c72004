/*
 * Binds one catalogue entry to its tile and turns a tap into either a selection or a request for a
 * rewarded ad. Init has to run before the methods that read m_ShopItem; OnSelectItem checks for it
 * itself. A tap that needs no ad goes straight to ShopView::OnSelectItem, while a skin locked
 * behind ads comes back through OnRVWatched, which selects it once AddRV returns true. Whether a
 * skin is owned is asked of the ShopItemData, and the tile only mirrors the answer.
 */
#include "shop/ShopItemView.h"

#include <string>

#include "engine/Button.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "presentation/NoticeView.h"
#include "services/AdsManager.h"
#include "services/QLManager.h"
#include "shop/ShopItemData.h"
#include "shop/ShopView.h"

namespace straddle {

STRADDLE_COMPONENT(ShopItemView);

void ShopItemView::Describe(Fields& fields) {
  fields.Required("m_Icon", m_Icon);
  fields.Required("m_Selected", m_Selected);
  fields.Required("m_Locked", m_Locked);
  fields.Required("m_RVContainer", m_RVContainer);
  fields.Required("m_RVCount", m_RVCount);
  fields.Required("m_RVProgressBar", m_RVProgressBar);
  fields.Required("m_Button", m_Button);
}

void ShopItemView::Awake() {
  m_Button->onClick.Add(this, [this] { OnSelectItem(); });
}

void ShopItemView::OnDestroy() {
  // The button may be destroyed before this tile. If it is still there, its handler holds this
  // pointer and has to go.
  if (engine::IsAlive(m_Button)) m_Button->onClick.Remove(this);
}

void ShopItemView::Init(const std::shared_ptr<ShopItemData>& itemData) {
  m_ShopView = ShopView::Instance();
  m_ShopItem = itemData;
  m_Icon->SetSprite(itemData->m_UnlockedSprite);
  m_Locked->SetSprite(itemData->m_LockedSprite);
  const bool owned = IsUnlocked();
  m_Icon->GetGameObject().SetActive(owned);
  m_Locked->GetGameObject().SetActive(!owned);
  EnableSelector(false);
  m_RVContainer->SetActive(NeedsAds());
  if (NeedsAds()) RefreshRVProgress();
}

int ShopItemView::GetOrder() const { return m_ShopItem->m_Order; }

void ShopItemView::Unlock() {
  m_Icon->GetGameObject().SetActive(true);
  m_Locked->GetGameObject().SetActive(false);
}

void ShopItemView::EnableSelector(bool enable) { m_Selected->SetActive(enable); }

bool ShopItemView::IsUnlocked() const { return m_ShopItem->IsUnlocked(); }

void ShopItemView::OnSelectItem() {
  // A tile set up by nothing, or the shop busy picking a skin: nothing to do.
  if (!m_ShopItem || !m_ShopView || m_ShopView->IsPicking()) return;
  if (!NeedsAds()) {
    // Lit before the shop is told, because ShopView::OnSelectItem only turns off the previous
    // tile.
    EnableSelector(true);
    m_ShopView->OnSelectItem(this, m_ShopItem);
    return;
  }
  AdsManager* ads = QLManager::instance ? QLManager::instance->adsManager : nullptr;
  // The ad service outlives the scene: the answer may find this tile gone.
  if (!ads || !ads->ShowRewarded([self = Ref<ShopItemView>(this)](bool watched) {
        if (ShopItemView* view = self.Get()) view->OnRVWatched(watched);
      }))
    NoticeView::TellNoVideo();
}

void ShopItemView::OnRVWatched(bool watched) {
  // Asked again because the skin may have been unlocked between the tap and the answer.
  if (!watched || !NeedsAds()) return;
  if (!m_ShopItem->AddRV()) {
    RefreshRVProgress();
    return;
  }
  m_RVContainer->SetActive(false);
  EnableSelector(true);
  Unlock();
  if (m_ShopView) m_ShopView->OnSelectItem(this, m_ShopItem);
}

bool ShopItemView::NeedsAds() const { return m_ShopItem->m_UnlockedByRV && !m_ShopItem->IsUnlocked(); }

void ShopItemView::RefreshRVProgress() {
  const int watched = m_ShopItem->GetRVCount();
  const int needed = m_ShopItem->m_NeededRVCount;
  m_RVCount->SetText(std::to_string(watched) + "/" + std::to_string(needed));
  // Divided as floats: 2 of 3 fills about 0.67, where integers would give 0 until the last ad.
  m_RVProgressBar->SetFillAmount(static_cast<float>(watched) / static_cast<float>(needed));
}

}  // namespace straddle
