#pragma once
// BonusButtonView: one offer of the bonus choice. Its button asks for a
// rewarded ad; once the ad was watched to its end the bonus is unlocked and
// the game scene reloads, so the level starts with it in effect.
//
//   Init(data)          shows the bonus and locks the button until an ad is ready
//   OnBonusSelected()   the button's click
//
// The lock opens the first moment a rewarded ad is ready and stays open: an
// ad that becomes unavailable later just answers no. Without the publisher
// root the lock never opens.

#include <memory>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "framework/Straddle.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace straddle {

class BonusData;
class BonusManager;

class BonusButtonView : public Component {
public:
  void Describe(Fields& fields) override;
  void Awake() override;
  void OnDestroy() override;

  void Init(std::shared_ptr<BonusData> bonusData);
  void OnBonusSelected();

  // --- Authored ---
  Image* m_Icon = nullptr;
  Text* m_Desc = nullptr;
  Button* m_RVButton = nullptr;  // asks for the ad

  // --- Run time ---
  BonusManager* m_BonusManager = nullptr;
  std::shared_ptr<BonusData> m_BonusData;  // the bonus offered

private:
  Routine WaitRewarded();
  static bool IsRewardedReady();
  void OnRewardedEnded(bool watched);
};

}  // namespace straddle
