// The phase binding: which screens each phase brings up, with the authored screens.

#include <gtest/gtest.h>

#include <string>

#include "engine/App.h"
#include "engine/Assets.h"
#include "engine/Template.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"
#include "rewards/BonusManager.h"
#include "screens/BonusView.h"
#include "screens/EndMiniGameView.h"
#include "screens/MainMenuView.h"
#include "screens/SettingsView.h"
#include "screens/TutoView.h"
#include "screens/UIBinding.h"

using namespace straddle;

namespace {

// Store keys that EnterMenu fills for the bonuses: 2 in all of them leaves the menu nothing to
// offer, while 0 leaves bonuses to unlock.
const char* const c_BonusKeys[] = {"SecondLife", "GoldenCharacter", "Clones",   "BigShoes",
                                   "Magnet",     "SafeStart",       "SpiderMan"};

// The constructor just registers the scene; a test picks the stored level and bonuses through
// EnterMenu, which loads it. EnterMenu may run several times in one test, so the accessors look up
// the current instances on each call and no reference should be kept across a reload.
class UIBindingTest : public ::testing::Test {
protected:
  UIBindingTest() {
    world().RegisterScene("Screens", [](World& world) {
      Instantiate(Assets::Current().LoadTemplate("Framework/Managers"));
      world.CreateGameObject("BonusManager")->AddComponent<BonusManager>();
      Instantiate(Assets::Current().LoadTemplate("Screens/Canvas"));
    });
  }

  // Loads the scene at level and runs its first frame (the menu).
  void EnterMenu(int level, bool everyBonusActive = false) {
    m_Driver.GetApp().Store().SetInt("Level", level);
    // Both cases write every key, so a 2 from an earlier EnterMenu in the same test cannot leak
    // into the next one.
    for (const char* key : c_BonusKeys) m_Driver.GetApp().Store().SetInt(key, everyBonusActive ? 2 : 0);
    ASSERT_TRUE(m_Driver.LoadScene("Screens"));
    m_Driver.Step();
  }
  World& world() { return m_Driver.GetWorld(); }
  FSMManager& fsm() { return *FSMManager::Instance(); }
  TutoView& tuto() { return *TutoView::Instance(); }
  MainMenuView& menu() { return *MainMenuView::Instance(); }
  SettingsView& settings() { return *SettingsView::Instance(); }

  HeadlessDriver m_Driver{HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .loadBuildScenes = false}};
};

TEST_F(UIBindingTest, TheMenuShowsTheLevelTheSettingsAndThePlayPromptOrTheBonusChoice) {
  struct Case {
    const char* name;
    int level;
    bool everyBonusActive;
    bool choiceShown;
  };
  const Case cases[] = {
      {"level 1 never offers a bonus", 1, false, false},
      {"level 2 with a bonus to offer", 2, false, true},
      {"level 2 with nothing left to unlock", 2, true, false},
  };
  for (const Case& c : cases) {
    EnterMenu(c.level, c.everyBonusActive);
    EXPECT_EQ(world().FindObjectOfType<UIBinding>()->m_CurrentLevel, c.level) << c.name;
    EXPECT_TRUE(menu().IsVisible()) << c.name;
    EXPECT_EQ(menu().m_Level, c.level) << c.name;
    EXPECT_TRUE(settings().IsVisible()) << c.name;
    EXPECT_EQ(BonusView::Instance()->IsVisible(), c.choiceShown) << c.name;
    // The prompt and the bonus choice exclude each other: at level 2 with all keys at 0 the choice
    // is up and the prompt is not, and with all keys at 2 it is the other way round.
    EXPECT_EQ(tuto().IsVisible(), !c.choiceShown) << c.name;
  }
}

TEST_F(UIBindingTest, EnteringTheGameHidesThePlayPromptAndOnlyFromTheMenuTheMenuToo) {
  for (GamePhase from : {GamePhase::MAIN_MENU, GamePhase::SHOP}) {
    EnterMenu(1);
    fsm().ChangePhase(from);
    // The prompt must still be up after the switch to the starting phase, or the check after GAME
    // would pass without proving anything.
    ASSERT_TRUE(tuto().IsVisible());
    fsm().ChangePhase(GamePhase::GAME);
    EXPECT_FALSE(tuto().IsVisible()) << GamePhaseName(from);
    const bool fromMenu = from == GamePhase::MAIN_MENU;
    // Coming from SHOP, fromMenu is false, so the menu and the settings are expected to stay
    // visible.
    EXPECT_EQ(menu().IsVisible(), !fromMenu) << GamePhaseName(from);
    EXPECT_EQ(settings().IsVisible(), !fromMenu) << GamePhaseName(from);
  }
}

TEST_F(UIBindingTest, TheChestPhaseHidesTheEndRideScreen) {
  EnterMenu(3);
  EndMiniGameView& endView = *EndMiniGameView::Instance();
  // Shown directly, without playing an end ride, so that the phase change has a visible screen to
  // hide.
  endView.Show();
  m_Driver.StepSeconds(0.5);
  ASSERT_TRUE(endView.IsVisible());
  fsm().ChangePhase(GamePhase::CHEST);
  EXPECT_FALSE(endView.IsVisible());
  // A hidden screen stays as it is.
  fsm().ChangePhase(GamePhase::CHEST);
  EXPECT_FALSE(endView.IsVisible());
}

TEST_F(UIBindingTest, SuccessCallsForItsScreenOneSecondLater) {
  EnterMenu(1);
  UIBinding& binding = *world().FindObjectOfType<UIBinding>();
  fsm().ChangePhase(GamePhase::SUCCESS);
  // The delayed call is still pending at 0.95 s and gone at 1.05 s, which brackets the one second.
  // The test watches the pending call, not the success screen itself.
  m_Driver.StepSeconds(0.95);
  EXPECT_TRUE(binding.IsInvoking());
  m_Driver.StepSeconds(0.1);
  EXPECT_FALSE(binding.IsInvoking());
}

}  // namespace
