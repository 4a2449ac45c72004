/*
 * Turns each change of game phase into calls to Show and Hide on the screens. The subscription
 * made in Awake feeds one switch, which hands the larger cases to their own methods. Views are
 * looked up at the moment of use, and one whose Instance() is null is skipped, but SaveManager
 * must exist by the first MAIN_MENU. Nothing here remembers which screens are up, so each case
 * names what it hides.
 */
#include "screens/UIBinding.h"

#include "engine/ComponentRegistry.h"
#include "framework/FSMManager.h"
#include "framework/SaveManager.h"
#include "rewards/BonusManager.h"
#include "screens/BonusView.h"
#include "screens/ChestView.h"
#include "screens/CurrencyView.h"
#include "screens/EndMiniGameView.h"
#include "screens/FailureView.h"
#include "screens/MainMenuView.h"
#include "screens/ProgressionView.h"
#include "screens/SettingsView.h"
#include "screens/ShopButtonView.h"
#include "screens/SuccessView.h"
#include "screens/TutoView.h"
#include "shop/ShopView.h"

namespace straddle {

STRADDLE_COMPONENT(UIBinding);

void UIBinding::Awake() {
  // The handler captures this and is registered under it; OnDestroy removes it by the same
  // pointer, so no phase change can reach a destroyed component.
  FSMManager::onGamePhaseChanged.Add(this,
                                     [this](GamePhase old, GamePhase newValue) { OnGamePhaseChanged(old, newValue); });
}

void UIBinding::OnDestroy() { FSMManager::onGamePhaseChanged.Remove(this); }

void UIBinding::OnGamePhaseChanged(GamePhase oldPhase, GamePhase newPhase) {
  switch (newPhase) {
    case GamePhase::MAIN_MENU: ShowMainMenu(); break;
    case GamePhase::GAME: EnterGame(oldPhase); break;
    case GamePhase::SUCCESS: Invoke([this] { DelaySuccessView(); }, c_SuccessViewDelay); break;
    case GamePhase::FAILURE:
      if (FailureView* failure = FailureView::Instance()) failure->Show();
      break;
    case GamePhase::CHEST: EnterChest(); break;
    case GamePhase::SHOP:
      if (ShopView* shop = ShopView::Instance()) shop->Show();
      break;
  }
}

void UIBinding::ShowMainMenu() {
  // Read again on each entry, so the menu and the shop button get the same, current level.
  m_CurrentLevel = SaveManager::Instance()->GetLevel();
  if (MainMenuView* menu = MainMenuView::Instance()) menu->Show(m_CurrentLevel);
  if (SettingsView* settings = SettingsView::Instance()) settings->Show();
  if (ShopButtonView* shopButton = ShopButtonView::Instance()) shopButton->Show(m_CurrentLevel);
  if (CurrencyView* counter = CurrencyView::Instance()) counter->Show();
  // The bonus choice takes the play prompt's place while a bonus can still be
  // unlocked, except on the first level; its own buttons lead on.
  BonusManager* bonusManager = BonusManager::Instance();
  // On level 1 this is false whatever the manager says; on level 2 with a bonus left it is true.
  // Without a BonusManager the play prompt is used.
  const bool offerBonus = m_CurrentLevel != 1 && bonusManager && bonusManager->IsBonusUnlockable();
  if (offerBonus) {
    if (BonusView* bonusView = BonusView::Instance()) bonusView->Show();
  } else if (TutoView* tuto = TutoView::Instance()) {
    tuto->Show();
  }
}

void UIBinding::EnterGame(GamePhase oldPhase) {
  // Stands before the test of oldPhase, so the prompt goes away on every entry to GAME, not just
  // from the menu.
  if (TutoView* tuto = TutoView::Instance()) tuto->Hide();
  if (oldPhase != GamePhase::MAIN_MENU) return;
  if (MainMenuView* menu = MainMenuView::Instance()) menu->Hide();
  if (SettingsView* settings = SettingsView::Instance()) settings->Hide();
  if (ShopButtonView* shopButton = ShopButtonView::Instance()) shopButton->Hide();
}

void UIBinding::DelaySuccessView() {
  if (SuccessView* success = SuccessView::Instance()) success->Show();
}

void UIBinding::EnterChest() {
  EndMiniGameView* endView = EndMiniGameView::Instance();
  if (endView && endView->IsVisible()) endView->Hide();
  if (ProgressionView* progression = ProgressionView::Instance()) progression->Hide();
  if (SuccessView* success = SuccessView::Instance()) success->Hide();
  if (ChestView* chest = ChestView::Instance()) chest->Show();
}

}  // namespace straddle
