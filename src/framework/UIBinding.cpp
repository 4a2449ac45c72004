#include "framework/UIBinding.h"

#include "engine/ComponentRegistry.h"
#include "framework/FSMManager.h"
#include "framework/SaveManager.h"
#include "rewards/BonusManager.h"
#include "screens/EndMiniGameView.h"
#include "screens/TutoView.h"

namespace straddle {

STRADDLE_COMPONENT(UIBinding);

void UIBinding::Awake() {
  FSMManager::onGamePhaseChanged.Add(this, [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
}

// The event is static and outlives this component, and the handler captures this, so leaving it
// registered would call into a destroyed object.
void UIBinding::OnDestroy() { FSMManager::onGamePhaseChanged.Remove(this); }

void UIBinding::OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase) {
  switch (_NewPhase) {
    case GamePhase::MAIN_MENU:
      ShowMainMenu();
      break;
    case GamePhase::GAME:
      EnterGame(_OldPhase);
      break;
    case GamePhase::SUCCESS:
      Invoke([this] { DelaySuccessView(); }, c_SuccessViewDelay);
      break;
    case GamePhase::CHEST:
      EnterChest();
      break;
    case GamePhase::SHOP:
    case GamePhase::FAILURE:
      break;
  }
}

void UIBinding::ShowMainMenu() {
  m_CurrentLevel = SaveManager::Instance()->GetLevel();
  // The bonus choice takes the play prompt's place while a bonus can still be
  // unlocked, except on the first level. Until that screen is in the game the
  // play prompt stands in both cases, so every level can be started.
  BonusManager* bonusManager = BonusManager::Instance();
  const bool offerBonus = m_CurrentLevel != 1 && bonusManager && bonusManager->IsBonusUnlockable();
  (void)offerBonus;
  if (TutoView* tuto = TutoView::Instance()) tuto->Show();
}

void UIBinding::EnterGame(GamePhase) {
  if (TutoView* tuto = TutoView::Instance()) tuto->Hide();
}

void UIBinding::DelaySuccessView() {}

void UIBinding::EnterChest() {
  EndMiniGameView* endView = EndMiniGameView::Instance();
  if (endView && endView->IsVisible()) endView->Hide();
}

}  // namespace straddle
