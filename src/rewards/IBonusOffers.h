#pragma once
// IBonusOffers: where the bonus manager puts the bonuses it offers at load
// (the bonus choice screen implements it).

#include <memory>

#include "framework/SceneInterface.h"

namespace straddle {

class BonusData;

class IBonusOffers : public SceneInterface<IBonusOffers> {
public:
  virtual void AddBonus(std::shared_ptr<BonusData> bonusData) = 0;
};

}  // namespace straddle
