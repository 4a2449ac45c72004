#pragma once
// ShopView: the shop screen and the rules of the skin catalogue.
//
// Created with the game scene, it builds the catalogue: one tab and one page
// per category, one tile per skin of "ShopItems" (by m_Order within its
// category). Common and rare skins are bought at a price that rises with
// every purchase in the category, and the purchase picks the skin: a
// highlight hops over the category's locked skins, slowing along
// m_BuySelectCurve, and stops on a random one. Legendary skins are unlocked
// by watching ads on their tiles. Selecting an owned tile wears its skin.
//
// While a pick runs the screen is locked (close, buy row, scrolling, tabs
// and tiles); the currency is taken before it starts.
//
//   Show / OnClose                 in from and back to the menu
//   OnSelectCategory               the current page: price, buy row, scroll target
//   IsSkinUnlockable / IsSkinBuyable / GetUnlockableSkin   asked by the menu and the chest
//   OnBuyButton / BuyCoroutine     a purchase
//   OnRVButton / OnRVDisplayed     currency for a rewarded ad
//   OnSelectItem                   a tile was tapped; an owned skin is worn
//                                  (onSkinWorn: the level replaces the player)
//   OnBeginDrag / OnEndDrag        the pages follow the finger, then snap to the nearest

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Curve.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "framework/View.h"
#include "shop/ShopCategory.h"

namespace engine {
class Button;
class ScrollView;
class Template;
class Text;
class Widget;
}  // namespace engine

namespace straddle {

class IEconomy;
class SaveManager;
class ShopCategoryTabView;
class ShopData;
class ShopItemContainer;
class ShopItemData;
class ShopItemView;

class ShopView : public View<ShopView> {
public:
  static constexpr const char* c_ShopItemsPath = "ShopItems";
  static constexpr const char* c_ShopDataPath = "ShopData";
  // The only candidate of a pick is highlighted this long before it is unlocked.
  static constexpr float c_SingleCandidateWait = 0.5f;
  static constexpr float c_SnapSpeed = 10.0f;
  static constexpr float c_InactiveTabOpacity = 0.6f;
  // A drag released this close to the current page snaps back to it.
  static constexpr float c_SnapBackDistance = 0.01f;

  // Raised with the skin's asset name and player template when an owned
  // skin is selected.
  static inline Event<const std::string&, const std::shared_ptr<const Template>&> onSkinWorn;

  // One skin of the catalogue and its tile.
  struct ShopItem {
    ShopItemView* m_View = nullptr;
    std::shared_ptr<ShopItemData> m_Data;
  };

  void Describe(Fields& fields) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void Show() override;
  void OnSelectCategory(ShopCategory category);

  // --- Catalogue questions ---
  // Some skin of the category is still locked.
  bool IsSkinUnlockable(ShopCategory shopCategory) const;
  // A locked skin and, but for legendary skins, enough currency for its price.
  bool IsSkinBuyable(ShopCategory shopCategory) const;
  // A common or rare skin can be bought now (the menu's badge).
  bool IsSkinBuyable() const;
  // A random locked skin of any category, or none once every skin is owned.
  std::shared_ptr<ShopItemData> GetUnlockableSkin() const;
  // Start price plus the offset per purchase made; 0 for legendary skins.
  int GetSkinPrice(ShopCategory category) const;
  bool IsPicking() const { return m_IsPicking; }

  // --- Purchase ---
  void RefreshBuyButton();
  void OnSelectItem(ShopItemView* itemView, const std::shared_ptr<ShopItemData>& itemData);
  void OnBuyButton();
  Routine BuyCoroutine();

  // --- Buttons ---
  void OnRVButton();
  void OnRVDisplayed(bool displayed);
  void OnClose();

  // --- Paging ---
  void OnBeginDrag();
  void OnEndDrag();

  // --- Authored ---
  Vector2 m_BuySelectDurationRange{0.05f, 0.3f};  // hop length at curve 0 and at curve 1, seconds
  int m_BuySelectMultiplier = 2;                  // full passes of the highlight; at least 1
  AnimationCurve m_BuySelectCurve;                // over hop number / hop count
  Button* m_BuyButton = nullptr;
  Text* m_BuyPrice = nullptr;
  GameObject* m_ButtonContainer = nullptr;  // the buy row
  GameObject* m_WatchAdsText = nullptr;     // shown instead of the buy row on the legendary page
  Button* m_RVButton = nullptr;
  Text* m_VideoRewardText = nullptr;
  Button* m_CloseButton = nullptr;
  ScrollView* m_ScrollView = nullptr;
  Transform* m_CategoryTabContainer = nullptr;
  Transform* m_CategoryContainer = nullptr;  // the scroll view's content
  std::shared_ptr<const Template> m_CategoryTabView;
  std::shared_ptr<const Template> m_ItemContainer;
  Widget* m_CanvasTr = nullptr;

  // --- Run time ---
  std::shared_ptr<ShopData> m_ShopData;
  std::array<std::vector<ShopItem>, c_ShopCategoryCount> m_Items;
  std::vector<ShopItemContainer*> m_ItemContainers;
  std::vector<ShopCategoryTabView*> m_CategoryTabs;
  int m_SkinPrice = 0;
  ShopCategory m_SelectedCategory = ShopCategory::COMMON;
  std::shared_ptr<ShopItemData> m_SelectedItem;
  ShopItemView* m_SelectedView = nullptr;
  bool m_NeedToSnap = true;
  float m_ScrollOffset = 0.5f;  // normalised distance between two pages
  float m_ScrollTarget = 0.0f;  // normalised position of the selected page
  bool m_IsPicking = false;
  IEconomy* m_Economy = nullptr;
  SaveManager* m_SaveManager = nullptr;

private:
  // --- Catalogue ---
  void BuildCatalogue();
  void CreateCategory(ShopCategory category);
  void LoadItems();
  void CreateItemViews();
  std::vector<ShopItem*> LockedItems(ShopCategory category);
  bool IsBuyableCategory(ShopCategory category) const;
  bool CanAfford(int price) const;

  // --- Purchase ---
  void SetLocked(bool locked);
  void ShowBuyButton(bool show);
  void FinishPurchase(ShopItem& picked);

  // --- Paging ---
  void LayOutPages();
  void SnapToTarget();
  void FadeTabs();
  void FollowDrag();
  float ScrollPosition() const;
  int PageNearest(float position) const;
  bool m_WasDragging = false;
  float m_PageWidth = 0.0f;  // the canvas width the pages were last laid out for
};

}  // namespace straddle
