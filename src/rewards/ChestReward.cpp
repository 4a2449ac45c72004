/*
 * Lets different prizes be granted through one Earn call. Each Init stores the picture and text
 * through the base and then its own payload, which Earn uses, so Init comes first. Skins and
 * bonuses finish within the call, while currency hands the callback on to the game manager.
 */
#include "rewards/ChestReward.h"

#include <utility>

#include "level/GameManager.h"
#include "rewards/BonusData.h"
#include "rewards/BonusManager.h"
#include "shop/ShopItemData.h"

namespace straddle {

void ChestReward::Init(std::string _Sprite, std::string _Desc) {
  m_Sprite = std::move(_Sprite);
  m_Desc = std::move(_Desc);
}

void ChestReward::Earn(std::function<void()>) {}

void ChestReward_Currency::Init(int _Amount, std::string _Sprite, std::string _Desc) {
  ChestReward::Init(std::move(_Sprite), std::move(_Desc));
  m_Amount = _Amount;
}

// Animated: the balance moves when the burst has landed, and only then is
// the prize granted.
void ChestReward_Currency::Earn(std::function<void()> _OnEnded) {
  GameManager::Instance()->EarnCurrency(m_Amount, false, std::move(_OnEnded));
}

void ChestReward_Skin::Init(std::shared_ptr<ShopItemData> _ShopItemData, std::string _Sprite, std::string _Desc) {
  ChestReward::Init(std::move(_Sprite), std::move(_Desc));
  m_ShopItemData = std::move(_ShopItemData);
}

void ChestReward_Skin::Earn(std::function<void()> _OnEnded) {
  // Dereferenced untested, so a skin item must have been set. The unlock comes before the
  // callback, which therefore already finds the skin unlocked.
  m_ShopItemData->Unlock();
  if (_OnEnded) _OnEnded();
}

void ChestReward_Bonus::Init(std::shared_ptr<BonusData> _BonusData, std::string _Sprite, std::string _Desc) {
  ChestReward::Init(std::move(_Sprite), std::move(_Desc));
  m_BonusData = std::move(_BonusData);
}

void ChestReward_Bonus::Earn(std::function<void()> _OnEnded) {
  // Needs m_BonusData set, since it is passed on by reference.
  BonusManager::Instance()->UnlockBonus(*m_BonusData);
  if (_OnEnded) _OnEnded();
}

}  // namespace straddle
