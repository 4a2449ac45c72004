#pragma once
// ChestPrizes: the three prizes of the chest screen, in opening order:
// currency, a skin not owned yet, a bonus not unlocked yet; a skin or a
// bonus that cannot be had any more is currency too.

#include <memory>

namespace straddle {

class ChestReward;
class GameManager;

class ChestPrizes {
public:
  // The currency's sprite and the bonus manager are read from level.
  explicit ChestPrizes(GameManager& level) : m_Level(level) {}

  // Hands the chest screen its three prizes.
  void InitChests();

private:
  std::shared_ptr<ChestReward> CreateCurrencyReward() const;
  // None when nothing is left to unlock.
  std::shared_ptr<ChestReward> CreateSkinReward() const;
  std::shared_ptr<ChestReward> CreateBonusReward() const;

  GameManager& m_Level;
};

}  // namespace straddle
