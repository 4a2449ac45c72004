#pragma once
// BonusData: one bonus ("Bonuses/<Name>").
//
//   {"m_SaveKey": "Magnet", "m_Desc": "Magnet", "m_Icon": "Sprites/Bonuses/Magnet"}
//
// The save key names the bonus everywhere: the store keeps its counter of
// levels left under it, and the game asks IsBonusActive with it.

#include <string>

#include "engine/DataAsset.h"
#include "framework/Straddle.h"

namespace engine {
class Fields;
}

namespace straddle {

class BonusData : public DataAsset {
public:
  void Describe(Fields& fields) override;

  std::string m_SaveKey;
  // Shown on the choice button and in the chest.
  std::string m_Desc;
  // A sprite asset path.
  std::string m_Icon;
};

}  // namespace straddle
