#pragma once
// ChestReward: one prize of the chest screen, with the picture and the text
// its card and the chance panel show.
//
//   ChestReward_Currency   pays m_Amount through the currency burst; the
//                          balance changes when the burst has ended
//   ChestReward_Skin       unlocks m_ShopItemData: owned from now on, not worn
//   ChestReward_Bonus      unlocks m_BonusData for the bonus's usual run of levels
//
// Earn grants the prize and then runs _OnEnded; the base grants nothing and
// never runs it.

#include <functional>
#include <memory>
#include <string>

#include "framework/Straddle.h"

namespace straddle {

class BonusData;
class ShopItemData;

class ChestReward {
public:
  virtual ~ChestReward() = default;

  virtual void Init(std::string _Sprite, std::string _Desc);
  virtual void Earn(std::function<void()> _OnEnded);

  std::string m_Sprite;  // a sprite asset path
  std::string m_Desc;
};

class ChestReward_Currency : public ChestReward {
public:
  using ChestReward::Init;
  void Init(int _Amount, std::string _Sprite, std::string _Desc);
  void Earn(std::function<void()> _OnEnded) override;

  int m_Amount = 0;
};

class ChestReward_Skin : public ChestReward {
public:
  using ChestReward::Init;
  void Init(std::shared_ptr<ShopItemData> _ShopItemData, std::string _Sprite, std::string _Desc);
  void Earn(std::function<void()> _OnEnded) override;

  std::shared_ptr<ShopItemData> m_ShopItemData;
};

class ChestReward_Bonus : public ChestReward {
public:
  using ChestReward::Init;
  void Init(std::shared_ptr<BonusData> _BonusData, std::string _Sprite, std::string _Desc);
  void Earn(std::function<void()> _OnEnded) override;

  std::shared_ptr<BonusData> m_BonusData;
};

}  // namespace straddle
