#pragma once
// ShopItemView: one skin's tile on a shop page.
//
// Shows the owned picture or the locked one, a selection highlight, and for
// a locked ad-unlocked skin its progress ("2/3" and a bar). A tap on an
// ordinary or owned skin selects it (the shop wears an owned one); a tap on
// a locked ad-unlocked skin asks for a rewarded ad and counts it once watched.

#include <memory>

#include "engine/Component.h"
#include "engine/Object.h"
#include "framework/Straddle.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace straddle {

class ShopItemData;
class ShopView;

class ShopItemView : public Component {
public:
  void Describe(Fields& fields) override;
  void Awake() override;
  void OnDestroy() override;

  void Init(const std::shared_ptr<ShopItemData>& itemData);
  int GetOrder() const;
  // Shows the owned picture instead of the locked one.
  void Unlock();
  void OnDeselectItem() { EnableSelector(false); }
  void EnableSelector(bool enable);
  void OnSelectItem();
  // The completion of the rewarded ad a tap asked for.
  void OnRVWatched(bool watched);
  bool IsUnlocked() const;

  // --- Authored ---
  Image* m_Icon = nullptr;
  GameObject* m_Selected = nullptr;
  Image* m_Locked = nullptr;
  GameObject* m_RVContainer = nullptr;
  Text* m_RVCount = nullptr;
  Image* m_RVProgressBar = nullptr;  // filled by watched / needed
  Button* m_Button = nullptr;

  // --- Run time ---
  ShopView* m_ShopView = nullptr;
  std::shared_ptr<ShopItemData> m_ShopItem;

private:
  bool NeedsAds() const;
  void RefreshRVProgress();
};

}  // namespace straddle
