/*
 * Builds the chest rewards when asked and hands them to the current chest display. Skins come from
 * the shop and bonuses from the level's bonus manager; either source may be absent or have nothing
 * left, which yields null and is replaced by currency in InitChests.
 */
#include "level/ChestPrizes.h"

#include <string>
#include <utility>
#include <vector>

#include "level/GameManager.h"
#include "level/IChestDisplay.h"
#include "rewards/BonusManager.h"
#include "rewards/ChestReward.h"
#include "shop/ChestReward_Skin.h"
#include "shop/ShopItemData.h"
#include "shop/ShopView.h"

namespace straddle {

void ChestPrizes::InitChests() {
  // Each draw is made once and kept, because the skin is random: testing one call and using a
  // second could give a different result or none.
  std::shared_ptr<ChestReward> skin = CreateSkinReward();
  std::shared_ptr<ChestReward> bonus = CreateBonusReward();
  // Each fallback is a new reward object, so with no skin and no bonus the list holds separate
  // currency rewards for the same amount.
  std::vector<std::shared_ptr<ChestReward>> rewards{CreateCurrencyReward(), skin ? skin : CreateCurrencyReward(),
                                                    bonus ? bonus : CreateCurrencyReward()};
  // With no chest display in the scene the rewards are simply dropped.
  if (IChestDisplay* chests = IChestDisplay::Current()) chests->SetRewards(std::move(rewards));
}

std::shared_ptr<ChestReward> ChestPrizes::CreateCurrencyReward() const {
  // Appended rather than "x" + to_string(...): GCC 12 warns about that
  // operator+ (-Wrestrict) in optimised builds where nothing overlaps.
  std::string label = "x";
  label += std::to_string(GameManager::c_ChestCurrencyAmount);
  auto reward = std::make_shared<ChestReward_Currency>();
  reward->Init(GameManager::c_ChestCurrencyAmount, m_Level.m_CurrencySprite, std::move(label));
  return reward;
}

// A random skin not owned yet, drawn from the shop's catalogue.
std::shared_ptr<ChestReward> ChestPrizes::CreateSkinReward() const {
  ShopView* shop = ShopView::Instance();
  std::shared_ptr<ShopItemData> data = shop ? shop->GetUnlockableSkin() : nullptr;
  if (!data) return nullptr;
  auto reward = std::make_shared<ChestReward_Skin>();
  reward->Init(data, data->m_UnlockedSprite, "New skin!");
  return reward;
}

std::shared_ptr<ChestReward> ChestPrizes::CreateBonusReward() const {
  BonusManager* bonuses = m_Level.m_BonusManager;
  std::shared_ptr<BonusData> data = bonuses ? bonuses->GetUnlockableBonus() : nullptr;
  if (!data) return nullptr;
  auto reward = std::make_shared<ChestReward_Bonus>();
  reward->Init(data, data->m_Icon, data->m_Desc);
  return reward;
}

}  // namespace straddle
