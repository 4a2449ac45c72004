#pragma once
// IActiveBonuses: where the bonus manager shows the bonuses running at load,
// with the levels they have left (the main menu implements it).

#include "framework/SceneInterface.h"

namespace straddle {

class BonusData;

class IActiveBonuses : public SceneInterface<IActiveBonuses> {
public:
  virtual void AddActiveBonus(const BonusData& bonusData, int remainingLevels) = 0;
};

}  // namespace straddle
