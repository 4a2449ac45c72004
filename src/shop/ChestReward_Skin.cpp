/*
 * Holds one skin and unlocks it when the prize is earned; Init must supply a non-null skin before
 * Earn runs.
 */
#include "shop/ChestReward_Skin.h"

#include <utility>

#include "shop/ShopItemData.h"

namespace straddle {

void ChestReward_Skin::Init(std::shared_ptr<ShopItemData> shopItemData, std::string sprite, std::string desc) {
  ChestReward::Init(std::move(sprite), std::move(desc));
  m_ShopItemData = std::move(shopItemData);
}

void ChestReward_Skin::Earn(std::function<void()> onEnded) {
  m_ShopItemData->Unlock();
  // Runs after the unlock, so the callback already finds the skin owned.
  if (onEnded) onEnded();
}

}  // namespace straddle
