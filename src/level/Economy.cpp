/*
 * Moves currency between the save, the level's tally and the listeners. Every change of balance
 * goes through SetBalance, and sums are saturated, so a balance near the int limit stops there and
 * does not wrap. Bonuses are looked up when a pickup is created or collected. Apart from
 * GetBalance, the methods need the level's managers to be set first.
 */
#include "level/Economy.h"

#include <limits>
#include <string>

#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "framework/SaveManager.h"
#include "level/GameManager.h"
#include "presentation/MainCamera.h"
#include "presentation/SoundManager.h"
#include "rewards/BonusManager.h"
#include "rewards/Currency.h"
#include "rewards/IEconomy.h"

namespace straddle {

void Economy::StartLevel() {
  m_EndMultiplier = 1;
  m_LevelCurrency = 0;
  IEconomy::onBalanceChanged.Invoke(m_Level.m_SaveManager->GetCurrency());
}

int Economy::GetBalance() const {
  // Asked for before the level manager's creation step too (a counter created first).
  const SaveManager* save = m_Level.m_SaveManager ? m_Level.m_SaveManager : SaveManager::Instance();
  return save ? save->GetCurrency() : 0;
}

void Economy::CreateCurrency(Vector3 position, Transform* parent) {
  const std::shared_ptr<const Template>& prefab =
      m_Level.m_BonusManager->IsBonusActive("GoldenCharacter") ? m_Level.m_GoldenCurrency : m_Level.m_Currency;
  GameObject* created = prefab ? Instantiate(prefab, position, Rot::Identity, parent) : nullptr;
  Currency* currency = created ? created->GetComponent<Currency>() : nullptr;
  if (!currency) {
    Log::Error("GameManager: could not create a pickup from " + (prefab ? prefab->Path() : std::string("(none)")));
    return;
  }
  currency->Play(m_Level.m_BonusManager->IsBonusActive("Magnet"));
}

void Economy::CollectCurrency(int amountIn) {
  // The factor applies to the tally and the balance alike: at five times, a pickup worth 3 adds 15
  // to both.
  const int amount = m_Level.m_BonusManager->IsBonusActive("Clones")
                         ? Mathf::MultiplySaturated(amountIn, GameManager::c_CloneCurrencyFactor)
                         : amountIn;
  m_LevelCurrency = Mathf::AddSaturated(m_LevelCurrency, amount);
  SetBalance(Mathf::AddSaturated(m_Level.m_SaveManager->GetCurrency(), amount));
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayDiamond();
}

void Economy::EarnCurrency(int amountIn, bool immediately, std::function<void()> onEnded) {
  // This path returns without calling onEnded, so a caller that needs the callback passes false.
  if (immediately) {
    SetBalance(Mathf::AddSaturated(m_Level.m_SaveManager->GetCurrency(), amountIn));
    return;
  }
  // The balance changes only once the coins have arrived.
  MainCamera* camera = m_Level.m_MainCamera;
  // With no camera there is no burst to wait for: the reward is paid now and onEnded still runs.
  if (!camera) {
    PayBurstReward(amountIn, onEnded);
    return;
  }
  camera->BlastCurrency(amountIn, [this, amountIn, onEnded] { PayBurstReward(amountIn, onEnded); });
}

void Economy::PayBurstReward(int amountIn, const std::function<void()>& onEnded) {
  // Read again: pickups may have changed the balance while the burst played.
  SetBalance(Mathf::AddSaturated(m_Level.m_SaveManager->GetCurrency(), amountIn));
  if (onEnded) onEnded();
}

void Economy::LoseCurrency(int amountIn) {
  // The smallest int has no positive counterpart and negating it would overflow, so the largest
  // int stands in for it.
  SetBalance(Mathf::AddSaturated(m_Level.m_SaveManager->GetCurrency(), amountIn == std::numeric_limits<int>::min()
                                                                           ? std::numeric_limits<int>::max()
                                                                           : -amountIn));
}

void Economy::SetBalance(int balance) {
  // Saved before it is announced, so a listener that calls GetBalance does not read the save from
  // before the change.
  m_Level.m_SaveManager->SetCurrency(balance);
  IEconomy::onBalanceChanged.Invoke(balance);
}

}  // namespace straddle
