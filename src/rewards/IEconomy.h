#pragma once
// IEconomy: the scene's currency as the pickups, the prizes, the shop and the
// result screens use it; the level manager implements it. The saved currency
// is the balance.
//
//   GetBalance()                    the balance now
//   CreateCurrency(at, parent)      a pickup under parent at a position
//   CollectCurrency(n)              a pickup was collected
//   EarnCurrency(n, now, onEnded)   pays a reward, at once or when the
//                                   currency burst has landed
//   LoseCurrency(n)                 a purchase
//   onBalanceChanged                raised with every new balance (the
//                                   counter on screen follows it)

#include <functional>

#include "engine/Event.h"
#include "engine/Math.h"
#include "framework/SceneInterface.h"

namespace engine {
class Transform;
}

namespace straddle {

class IEconomy : public SceneInterface<IEconomy> {
public:
  static inline Event<int> onBalanceChanged;

  virtual int GetBalance() const = 0;
  virtual void CreateCurrency(Vector3 position, Transform* parent) = 0;
  virtual void CollectCurrency(int amount) = 0;
  virtual void EarnCurrency(int amount, bool immediately, std::function<void()> onEnded) = 0;
  virtual void LoseCurrency(int amount) = 0;
};

}  // namespace straddle
