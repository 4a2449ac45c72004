#pragma once
// ActiveBonusView: one badge of the main menu, a bonus's icon with the number
// of levels it still lasts. The number shows only from 2 levels up: a bonus
// in its last level wears the bare icon.

#include "engine/Component.h"
#include "framework/Straddle.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace straddle {

class BonusData;

class ActiveBonusView : public Component {
public:
  void Describe(Fields& fields) override;

  void Init(const BonusData& bonusData, int remainingLevels);

  // --- Authored ---
  Image* m_Icon = nullptr;
  GameObject* m_CountContainer = nullptr;  // holds the count
  Text* m_CountText = nullptr;
};

}  // namespace straddle
