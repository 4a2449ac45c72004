#pragma once
// UIBinding: the one place that decides which screens appear when the game
// phase changes.
//
//   MAIN_MENU   the menu with the saved level, the settings, the currency
//               counter, and the tap-to-play screen, except from level 2 on
//               while a bonus can still be unlocked: that place is the bonus
//               choice's
//   GAME        hides the tap-to-play screen; coming from the menu, also the
//               menu and the settings
//   SUCCESS     DelaySuccessView one second later, for the success screen
//   FAILURE     the failure screen, at once
//   CHEST       hides the end ride's screen, the progression display and the
//               success screen
//
// The delayed call belongs to this component, so a scene reload within that
// second cancels it.

#include "framework/GamePhase.h"
#include "framework/SingletonMB.h"

namespace straddle {

class UIBinding : public Component {
public:
  static constexpr float c_SuccessViewDelay = 1.0f;

  int m_CurrentLevel = 0;  // read at the last MAIN_MENU

  void Awake() override;
  void OnDestroy() override;

  void DelaySuccessView();

private:
  void OnGamePhaseChanged(GamePhase oldPhase, GamePhase newPhase);
  void ShowMainMenu();
  void EnterGame(GamePhase oldPhase);
  void EnterChest();
};

}  // namespace straddle
