#pragma once
// Economy: the level's side of the currency. The balance is the saved
// currency; pickups add to it as they are collected (five times over with
// the "Clones" bonus) and to the level's own tally, rewards are paid in at
// once or when their currency burst has landed, purchases take from it.
// Every new balance is announced on IEconomy::onBalanceChanged. It also
// keeps the end multiplier the end ride reached.

#include <functional>

#include "engine/Math.h"
#include "framework/Straddle.h"

namespace engine {
class Transform;
}

namespace straddle {

class GameManager;

class Economy {
public:
  // The pickups' templates and the managers are read from level.
  explicit Economy(GameManager& level) : m_Level(level) {}

  // A new level: nothing collected yet, no multiplier; the balance announced.
  void StartLevel();

  int GetBalance() const;
  // A pickup under parent at position, golden with the "GoldenCharacter"
  // bonus, pulled in with "Magnet".
  void CreateCurrency(Vector3 position, Transform* parent);
  void CollectCurrency(int amount);
  // Pays a reward into the balance, at once or when the currency burst ends.
  void EarnCurrency(int amount, bool immediately, std::function<void()> onEnded);
  void LoseCurrency(int amount);

  int m_EndMultiplier = 1;
  int m_LevelCurrency = 0;

private:
  // The end of an animated reward: credits it, then calls onEnded.
  void PayBurstReward(int amount, const std::function<void()>& onEnded);
  void SetBalance(int balance);

  GameManager& m_Level;
};

}  // namespace straddle
