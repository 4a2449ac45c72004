#pragma once
// ChestReward_Skin: the chest prize that unlocks m_ShopItemData: owned from
// now on, not worn.

#include <functional>
#include <memory>
#include <string>

#include "rewards/ChestReward.h"

namespace straddle {

class ShopItemData;

class ChestReward_Skin : public ChestReward {
public:
  using ChestReward::Init;
  void Init(std::shared_ptr<ShopItemData> shopItemData, std::string sprite, std::string desc);
  void Earn(std::function<void()> onEnded) override;

  std::shared_ptr<ShopItemData> m_ShopItemData;
};

}  // namespace straddle
