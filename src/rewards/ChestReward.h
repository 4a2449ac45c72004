#pragma once
// ChestReward: one prize of the chest screen, with the picture and the text
// its card and the chance panel show.
//
//   ChestReward_Currency   pays m_Amount through the currency burst; the
//                          balance changes when the burst has ended
//   ChestReward_Skin       (shop/ChestReward_Skin.h) unlocks a skin
//   ChestReward_Bonus      unlocks m_BonusData for the bonus's usual run of levels
//
// Earn grants the prize and then runs onEnded; the base grants nothing and
// never runs it.

#include <functional>
#include <memory>
#include <string>

#include "framework/Straddle.h"

namespace straddle {

class BonusData;

class ChestReward {
public:
  virtual ~ChestReward() = default;

  virtual void Init(std::string sprite, std::string desc);
  virtual void Earn(std::function<void()> onEnded);

  std::string m_Sprite;  // a sprite asset path
  std::string m_Desc;
};

class ChestReward_Currency : public ChestReward {
public:
  using ChestReward::Init;
  void Init(int amount, std::string sprite, std::string desc);
  void Earn(std::function<void()> onEnded) override;

  int m_Amount = 0;
};

class ChestReward_Bonus : public ChestReward {
public:
  using ChestReward::Init;
  void Init(std::shared_ptr<BonusData> bonusData, std::string sprite, std::string desc);
  void Earn(std::function<void()> onEnded) override;

  std::shared_ptr<BonusData> m_BonusData;
};

}  // namespace straddle
