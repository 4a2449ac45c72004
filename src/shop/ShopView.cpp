/*
 * Builds the catalogue once in Awake, then answers ownership questions from the item data and
 * works out prices from the save data. A purchase runs from OnBuyButton through BuyCoroutine to
 * FinishPurchase, and SetLocked holds m_IsPicking for that time. Paging is done per frame: Update
 * lays out the pages, turns changes of the drag state into begin and end calls, eases the scroll
 * towards m_ScrollTarget and fades the tabs. OnSelectCategory joins the two halves, as it sets the
 * price, the buy row and the scroll target of a page.
 */
#include "shop/ShopView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/Assets.h"
#include "engine/Button.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/ScrollView.h"
#include "engine/Template.h"
#include "engine/Text.h"
#include "engine/Widget.h"
#include "framework/SaveManager.h"
#include "presentation/MainCamera.h"
#include "presentation/NoticeView.h"
#include "rewards/IEconomy.h"
#include "services/AdsManager.h"
#include "services/QLManager.h"
#include "shop/ShopCategoryTabView.h"
#include "shop/ShopData.h"
#include "shop/ShopItemContainer.h"
#include "shop/ShopItemData.h"
#include "shop/ShopItemView.h"

namespace straddle {

STRADDLE_COMPONENT(ShopView);

namespace {

AdsManager* Ads() { return QLManager::instance ? QLManager::instance->adsManager : nullptr; }

// A category's value doubles as its index into m_Items, the tabs and the pages, so the values have
// to run from 0 without gaps, in page order.
ShopCategory CategoryAt(int index) { return static_cast<ShopCategory>(index); }

}  // namespace

void ShopView::Describe(Fields& fields) {
  View<ShopView>::Describe(fields);
  fields.Field("m_BuySelectDurationRange", m_BuySelectDurationRange);
  // With no full pass the highlight would never stop on a skin.
  fields.Field("m_BuySelectMultiplier", m_BuySelectMultiplier).AtLeast(1);
  fields.Field("m_BuySelectCurve", m_BuySelectCurve);
  fields.Required("m_BuyButton", m_BuyButton);
  fields.Required("m_BuyPrice", m_BuyPrice);
  fields.Required("m_ButtonContainer", m_ButtonContainer);
  fields.Required("m_WatchAdsText", m_WatchAdsText);
  fields.Required("m_RVButton", m_RVButton);
  fields.Required("m_VideoRewardText", m_VideoRewardText);
  fields.Required("m_CloseButton", m_CloseButton);
  fields.Required("m_ScrollView", m_ScrollView);
  fields.Required("m_CategoryTabContainer", m_CategoryTabContainer);
  fields.Required("m_CategoryContainer", m_CategoryContainer);
  fields.Required("m_CategoryTabView", m_CategoryTabView);
  fields.Required("m_ItemContainer", m_ItemContainer);
  fields.Required("m_CanvasTr", m_CanvasTr);
}

void ShopView::Awake() {
  View<ShopView>::Awake();
  m_Economy = IEconomy::Current();
  m_SaveManager = SaveManager::Instance();
  m_NeedToSnap = true;
  m_ScrollTarget = 0.0f;
  // Normalised scrolling runs from 0 to 1, so the pages are separated by one gap fewer than there
  // are pages: three pages sit at 0, 0.5 and 1. This needs at least two categories.
  m_ScrollOffset = 1.0f / static_cast<float>(c_ShopCategoryCount - 1);
  BuildCatalogue();
  m_BuyButton->onClick.Add(this, [this] { OnBuyButton(); });
  m_RVButton->onClick.Add(this, [this] { OnRVButton(); });
  m_CloseButton->onClick.Add(this, [this] { OnClose(); });
}

void ShopView::OnDestroy() {
  for (Button* button : {m_BuyButton, m_RVButton, m_CloseButton})
    if (engine::IsAlive(button)) button->onClick.Remove(this);
}

void ShopView::Show() {
  View<ShopView>::Show();
  // Selecting the page also works out the price and whether it can be paid, both of which may have
  // changed while the shop was hidden.
  OnSelectCategory(ShopCategory::COMMON);
}

// ---------------------------------------------------------------------------
// Catalogue

void ShopView::BuildCatalogue() {
  m_ShopData = Assets::Current().LoadData<ShopData>(c_ShopDataPath);
  // The loader has named the fault; no prices is better than no game.
  if (!m_ShopData) m_ShopData = std::make_shared<ShopData>();
  // Appended: GCC 12 misreads "+" + std::to_string(...) as an overlapping copy (-Wrestrict).
  std::string reward = "+";
  reward += std::to_string(m_ShopData->m_VideoReward);
  m_VideoRewardText->SetText(std::move(reward));
  // The order matters: CreateItemViews puts the skins found by LoadItems on the pages made here.
  for (int i = 0; i < c_ShopCategoryCount; ++i) CreateCategory(CategoryAt(i));
  LoadItems();
  CreateItemViews();
}

void ShopView::CreateCategory(ShopCategory category) {
  const int index = static_cast<int>(category);
  const float n = static_cast<float>(c_ShopCategoryCount);
  GameObject* tabObject = Instantiate(m_CategoryTabView, m_CategoryTabContainer);
  GameObject* pageObject = Instantiate(m_ItemContainer, m_CategoryContainer);
  auto* tab = tabObject ? tabObject->GetComponent<ShopCategoryTabView>() : nullptr;
  auto* page = pageObject ? pageObject->GetComponent<ShopItemContainer>() : nullptr;
  if (!tab || !page) {
    Log::Error("ShopView: the tab or page template has no ShopCategoryTabView or ShopItemContainer");
    return;
  }
  // The tabs share the row equally.
  if (auto* tabRect = tabObject->GetComponent<Widget>()) {
    // n is a float, so these are true fractions: of three tabs, the second spans 1/3 to 2/3 of the
    // row.
    tabRect->SetAnchors(Vector2(index / n, 0.0f), Vector2((index + 1) / n, 1.0f));
    tabRect->SetAnchoredPosition(Vector2(0.0f));
  }
  tab->m_ShopView = this;
  tab->Init(category);
  m_CategoryTabs.push_back(tab);
  m_ItemContainers.push_back(page);
}

void ShopView::LoadItems() {
  for (std::shared_ptr<ShopItemData>& data : Assets::Current().LoadAllData<ShopItemData>(c_ShopItemsPath)) {
    // Read before the next line moves the pointer out of data.
    const auto category = static_cast<int>(data->m_Category);
    m_Items[category].push_back(ShopItem{nullptr, std::move(data)});
  }
  // Stable, so skins with the same m_Order keep the order they were loaded in. Sorting comes
  // before the tiles are made, so the pages receive them in this order.
  for (std::vector<ShopItem>& items : m_Items)
    std::stable_sort(items.begin(), items.end(),
                     [](const ShopItem& a, const ShopItem& b) { return a.m_Data->m_Order < b.m_Data->m_Order; });
}

void ShopView::CreateItemViews() {
  for (int c = 0; c < c_ShopCategoryCount; ++c) {
    std::vector<ShopItem>& items = m_Items[c];
    ShopItemContainer* page = c < static_cast<int>(m_ItemContainers.size()) ? m_ItemContainers[c] : nullptr;
    for (ShopItem& item : items) item.m_View = page ? page->AddItem(item.m_Data) : nullptr;
    // A skin without a tile cannot be shown, bought or picked.
    std::erase_if(items, [](const ShopItem& item) { return item.m_View == nullptr; });
  }
}

// The pointers lead into m_Items. They stay valid across the waits of BuyCoroutine because this
// class neither adds nor erases items once CreateItemViews is done.
std::vector<ShopView::ShopItem*> ShopView::LockedItems(ShopCategory category) {
  std::vector<ShopItem*> locked;
  for (ShopItem& item : m_Items[static_cast<int>(category)])
    if (!item.m_Data->IsUnlocked()) locked.push_back(&item);
  return locked;
}

bool ShopView::IsSkinUnlockable(ShopCategory shopCategory) const {
  const std::vector<ShopItem>& items = m_Items[static_cast<int>(shopCategory)];
  return std::any_of(items.begin(), items.end(), [](const ShopItem& item) { return !item.m_Data->IsUnlocked(); });
}

bool ShopView::IsSkinBuyable(ShopCategory shopCategory) const {
  if (!IsSkinUnlockable(shopCategory)) return false;
  return !IsBuyableCategory(shopCategory) || CanAfford(GetSkinPrice(shopCategory));
}

bool ShopView::IsSkinBuyable() const {
  return IsSkinBuyable(ShopCategory::COMMON) || IsSkinBuyable(ShopCategory::RARE);
}

std::shared_ptr<ShopItemData> ShopView::GetUnlockableSkin() const {
  std::vector<std::shared_ptr<ShopItemData>> locked;
  for (const std::vector<ShopItem>& items : m_Items)
    for (const ShopItem& item : items)
      if (!item.m_Data->IsUnlocked()) locked.push_back(item.m_Data);
  if (locked.empty()) return nullptr;
  // Drawn from one flat list, not category first: with 6 common and 2 rare skins locked, the rare
  // ones hold a quarter of the places.
  return locked[Random::Range(0, static_cast<int>(locked.size()))];
}

// The step is kept per category by the save manager, and OnBuyButton raises it. With a start price
// of 100, an offset of 50 and a step of 3, the price is 100 + 50 * 3 = 250.
int ShopView::GetSkinPrice(ShopCategory category) const {
  const int step = m_SaveManager->GetSkinStep(static_cast<int>(category));
  switch (category) {
    case ShopCategory::COMMON: return m_ShopData->m_CommonSkinStartPrice + m_ShopData->m_CommonSkinPriceOffset * step;
    case ShopCategory::RARE: return m_ShopData->m_RareSkinStartPrice + m_ShopData->m_RareSkinPriceOffset * step;
    case ShopCategory::LEGENDARY: break;
  }
  return 0;
}

// Legendary skins come from ads only.
bool ShopView::IsBuyableCategory(ShopCategory category) const { return category != ShopCategory::LEGENDARY; }

bool ShopView::CanAfford(int price) const { return m_SaveManager->GetCurrency() >= price; }

// ---------------------------------------------------------------------------
// Selection and purchase

void ShopView::OnSelectCategory(ShopCategory category) {
  const bool buyable = IsBuyableCategory(category);
  // The legendary page leaves the old m_SkinPrice in place. It is not charged there, since
  // OnBuyButton turns that page away.
  if (buyable) {
    m_SkinPrice = GetSkinPrice(category);
    RefreshBuyButton();
  }
  m_ButtonContainer->SetActive(buyable);
  m_WatchAdsText->SetActive(!buyable);
  // Separate from the container: on a common or rare page with every skin owned, the buy button
  // goes while the container stays active.
  ShowBuyButton(IsSkinUnlockable(category));
  m_SelectedCategory = category;
  // Only the target is set here; SnapToTarget moves the view there over the next frames. With an
  // offset of 0.5, the page at index 1 gets the target 0.5.
  m_ScrollTarget = m_ScrollOffset * static_cast<float>(category);
}

void ShopView::RefreshBuyButton() {
  m_BuyPrice->SetText(std::to_string(m_SkinPrice));
  m_BuyButton->SetInteractable(CanAfford(m_SkinPrice));
}

void ShopView::ShowBuyButton(bool show) { m_BuyButton->GetGameObject().SetActive(show); }

// Lighting the new tile is the caller's part: a tapped tile does it before calling, and
// BuyCoroutine leaves its last highlight on.
void ShopView::OnSelectItem(ShopItemView* itemView, const std::shared_ptr<ShopItemData>& itemData) {
  // The tile tapped again keeps the highlight it has just turned on.
  if (m_SelectedView && m_SelectedView != itemView && engine::IsAlive(m_SelectedView)) m_SelectedView->OnDeselectItem();
  m_SelectedItem = itemData;
  m_SelectedView = itemView;
  if (itemData->IsUnlocked()) onSkinWorn.Invoke(itemData->AssetName(), itemData->m_PlayerPrefab);
}

void ShopView::OnBuyButton() {
  if (m_IsPicking) return;
  // Nothing to pick from (every skin owned, or the legendary page): no
  // currency may be taken.
  if (!IsBuyableCategory(m_SelectedCategory) || !IsSkinUnlockable(m_SelectedCategory)) return;
  // The currency is read afresh, as it may have changed since the button was last refreshed.
  if (!CanAfford(m_SkinPrice)) return;
  m_Economy->LoseCurrency(m_SkinPrice);
  // Raised before the pick starts, while m_SkinPrice still holds the price just paid.
  // FinishPurchase then reads the price of the next purchase.
  m_SaveManager->AddSkinStep(static_cast<int>(m_SelectedCategory));
  // Locked before the routine starts, so a second tap is already turned away by m_IsPicking.
  SetLocked(true);
  StartRoutine(BuyCoroutine());
}

Routine ShopView::BuyCoroutine() {
  // Taken once, before the first wait, so all the hops run over the same list.
  std::vector<ShopItem*> candidates = LockedItems(m_SelectedCategory);
  ShopItem* current = nullptr;
  const int n = static_cast<int>(candidates.size());
  if (n == 1) {
    current = candidates[0];
    current->m_View->EnableSelector(true);
    co_await WaitSeconds{c_SingleCandidateWait};
  } else if (n > 1) {
    const int start = Random::Range(0, n);
    // Whole passes only, so the random start alone decides the result: the highlight ends on the
    // candidate just before it. With 4 candidates, 2 passes and start 3, i runs from 3 to 10 and
    // stops on 10 % 4 = 2.
    const int count = n * m_BuySelectMultiplier;
    for (int i = start; i < start + count; ++i) {
      const float factor = m_BuySelectCurve.Evaluate(static_cast<float>(i) / static_cast<float>(count));
      // With the default range, a curve value of 0.5 gives a hop of 0.175 seconds.
      const float wait = Mathf::Lerp(m_BuySelectDurationRange.x, m_BuySelectDurationRange.y, factor);
      // Null on the first hop. An owned tile selected before the pick is no candidate, so it stays
      // lit until FinishPurchase calls OnSelectItem.
      if (current) current->m_View->EnableSelector(false);
      current = candidates[i % n];
      current->m_View->EnableSelector(true);
      co_await WaitSeconds{wait};
    }
  }
  // With no candidate there is nothing to finish, but the screen was locked by OnBuyButton and has
  // to be released.
  if (current)
    FinishPurchase(*current);
  else
    SetLocked(false);
}

void ShopView::FinishPurchase(ShopItem& picked) {
  // The data is unlocked before OnSelectItem, which raises onSkinWorn only for an owned skin; the
  // other way round, the new skin would not be put on.
  picked.m_Data->Unlock();
  picked.m_View->Unlock();
  OnSelectItem(picked.m_View, picked.m_Data);
  if (IsBuyableCategory(m_SelectedCategory)) {
    // The step already counts this purchase.
    m_SkinPrice = GetSkinPrice(m_SelectedCategory);
    RefreshBuyButton();
  }
  // Asked after the unlock, so buying the last locked skin of the category hides the button.
  ShowBuyButton(IsSkinUnlockable(m_SelectedCategory));
  SetLocked(false);
}

void ShopView::SetLocked(bool locked) {
  // The tiles and OnBuyButton check this flag themselves; the other controls are switched off one
  // by one below.
  m_IsPicking = locked;
  m_CloseButton->SetInteractable(!locked);
  m_ButtonContainer->SetActive(!locked);
  m_ScrollView->SetEnabled(!locked);
  for (ShopCategoryTabView* tab : m_CategoryTabs) tab->SetInteractable(!locked);
}

// ---------------------------------------------------------------------------
// Buttons

void ShopView::OnRVButton() {
  AdsManager* ads = Ads();
  // The ad service outlives the scene: the answer may find this screen gone.
  if (!ads || !ads->ShowRewarded([self = Ref<ShopView>(this)](bool displayed) {
        if (ShopView* view = self.Get()) view->OnRVDisplayed(displayed);
      }))
    NoticeView::TellNoVideo();
}

void ShopView::OnRVDisplayed(bool displayed) {
  if (!displayed || !m_Economy) return;
  // The button is refreshed in the completion, so it is judged by the currency held at that
  // moment. The Ref covers a screen destroyed before then.
  m_Economy->EarnCurrency(m_ShopData->m_VideoReward, false, [self = Ref<ShopView>(this)] {
    if (ShopView* view = self.Get()) view->RefreshBuyButton();
  });
}

void ShopView::OnClose() {
  Hide();
  // In a scene without a MainCamera the shop just hides.
  if (MainCamera* camera = MainCamera::Instance()) camera->ShopToMainMenu();
}

// ---------------------------------------------------------------------------
// Paging

void ShopView::Update() {
  View<ShopView>::Update();
  // Hidden and not fading, nobody sees the pages: they are laid out again
  // the frame the shop shows.
  if (!IsVisible() && !m_InTransition) return;
  // The order counts: the layout sets the content width that scroll positions refer to, a drag
  // that begins now stops the snap in the same frame, and the tabs fade by the final position.
  LayOutPages();
  FollowDrag();
  if (m_NeedToSnap) SnapToTarget();
  FadeTabs();
}

void ShopView::LayOutPages() {
  const float width = m_CanvasTr->LocalRect().Width();
  for (size_t i = 0; i < m_ItemContainers.size(); ++i) {
    m_ItemContainers[i]->SetWidth(width);
    // Pages stand side by side: at a width of 1080, three pages start at 0, 1080 and 2160 and the
    // content becomes 3240 wide.
    m_ItemContainers[i]->m_SelfTr->SetAnchoredPosition(Vector2(width * static_cast<float>(i), 0.0f));
  }
  if (Widget* content = m_ScrollView->Content()) {
    const Vector2 size = content->SizeDelta();
    content->SetSizeDelta(Vector2(width * static_cast<float>(m_ItemContainers.size()), size.y));
  }
  // A screen that changed its shape (a resized window) leaves the old offset
  // between two pages: the shown page is put back in place at once.
  if (width != m_PageWidth) {
    // The first layout finds m_PageWidth at 0 and is no resize, so the scroll position is left
    // alone. During a drag it is left alone too, and the release picks the page.
    const bool resized = m_PageWidth > 0.0f;
    m_PageWidth = width;
    if (resized && !m_ScrollView->IsDragging()) m_ScrollView->SetNormalizedPosition(m_ScrollTarget);
  }
}

// The scroll view tells when a drag is under way; its start and end are the
// moments the paging changes state.
void ShopView::FollowDrag() {
  const bool dragging = m_ScrollView->IsDragging();
  if (dragging && !m_WasDragging) OnBeginDrag();
  if (!dragging && m_WasDragging) OnEndDrag();
  m_WasDragging = dragging;
}

// Otherwise SnapToTarget would pull against the finger on every frame.
void ShopView::OnBeginDrag() { m_NeedToSnap = false; }

void ShopView::OnEndDrag() {
  m_NeedToSnap = true;
  const float position = ScrollPosition();
  // With three pages and the target at 0, a release at 0.3 gives 0.3 / 0.5 = 0.6 and selects page
  // 1, while one at 0.2 gives 0.4 and selects page 0 again.
  if (std::fabs(position - m_ScrollTarget) > c_SnapBackDistance) OnSelectCategory(CategoryAt(PageNearest(position)));
}

void ShopView::SnapToTarget() {
  // Each frame covers a share of what is left, so the motion slows as it nears the page: at 60
  // frames a second, about a sixth. m_NeedToSnap stays set afterwards, which holds the page in
  // place until the next drag.
  m_ScrollView->SetNormalizedPosition(Mathf::Lerp(ScrollPosition(), m_ScrollTarget, Time::DeltaTime() * c_SnapSpeed));
}

void ShopView::FadeTabs() {
  const float position = ScrollPosition();
  for (size_t i = 0; i < m_CategoryTabs.size(); ++i) {
    // Measured in pages. Halfway between two pages both tabs are at 0.5 and get 0.6 + 0.4 * 0.5 =
    // 0.8 opacity; from one page away on, a tab stays at 0.6.
    const float distance = std::fabs(position - m_ScrollOffset * static_cast<float>(i)) / m_ScrollOffset;
    const float opacity = c_InactiveTabOpacity + (1.0f - c_InactiveTabOpacity) * (1.0f - Mathf::Clamp01(distance));
    m_CategoryTabs[i]->SetOpacity(opacity);
  }
}

float ShopView::ScrollPosition() const { return m_ScrollView->NormalizedPosition(); }

int ShopView::PageNearest(float position) const {
  // The clamp catches positions outside 0 to 1: with three pages, 1.3 / 0.5 rounds to 3 and
  // becomes page 2.
  return std::clamp(Mathf::RoundToInt(position / m_ScrollOffset), 0, c_ShopCategoryCount - 1);
}

}  // namespace straddle
