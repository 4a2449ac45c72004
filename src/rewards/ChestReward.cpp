/*
 * Holds what a prize shows and pays it out. Currency goes through the current IEconomy, which is
 * handed the completion, while a bonus is unlocked at once and its completion runs before Earn
 * returns.
 */
#include "rewards/ChestReward.h"

#include <utility>

#include "rewards/BonusData.h"
#include "rewards/BonusManager.h"
#include "rewards/IEconomy.h"

namespace straddle {

void ChestReward::Init(std::string sprite, std::string desc) {
  m_Sprite = std::move(sprite);
  m_Desc = std::move(desc);
}

void ChestReward::Earn(std::function<void()>) {}

void ChestReward_Currency::Init(int amount, std::string sprite, std::string desc) {
  ChestReward::Init(std::move(sprite), std::move(desc));
  m_Amount = amount;
}

// Animated: the balance moves when the burst has landed, and only then is
// the prize granted.
void ChestReward_Currency::Earn(std::function<void()> onEnded) {
  IEconomy::Current()->EarnCurrency(m_Amount, false, std::move(onEnded));
}

void ChestReward_Bonus::Init(std::shared_ptr<BonusData> bonusData, std::string sprite, std::string desc) {
  ChestReward::Init(std::move(sprite), std::move(desc));
  m_BonusData = std::move(bonusData);
}

void ChestReward_Bonus::Earn(std::function<void()> onEnded) {
  // Init must have supplied the bonus, since it is dereferenced here. Unlocking comes first, so
  // the completion already finds it active.
  BonusManager::Instance()->UnlockBonus(*m_BonusData);
  if (onEnded) onEnded();
}

}  // namespace straddle
