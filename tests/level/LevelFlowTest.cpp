// The level's run: currency tally, level end, phase reactions, the sky and
// the development keys.

#include <gtest/gtest.h>

#include <limits>

#include "LevelFixture.h"
#include "engine/Input.h"
#include "engine/Render.h"
#include "engine/RenderSettings.h"
#include "framework/FSMManager.h"

namespace level_test {
namespace {

class LevelFlowTest : public LevelFixture {
protected:
  // The render settings are reached statically, not through the driver, so a sky set by a test is
  // cleared here.
  void TearDown() override { RenderSettings::Reset(); }
  FSMManager& fsm() { return *FSMManager::Instance(); }
};

// The bonus is a switch, not a factor: two clones turn 1 into 5, and one clone turns 3 into 15.
// Each case collects twice, so the last one ends with a tally of 30 and a balance of 40.
TEST_F(LevelFlowTest, PickupsReachTheTallyAndTheBalanceAtOnceFiveFoldWithClones) {
  struct Case {
    int clones;
    int amount;
    int expected;
  };
  for (const Case& c : {Case{0, 1, 1}, Case{0, 3, 3}, Case{2, 1, 5}, Case{1, 3, 15}}) {
    // All cases share one store, so the balance and the bonus are set anew after each load, while
    // the tally starts from zero with the new scene.
    GameManager& level = Load(4);
    store().SetInt("Currency", 10);
    SetBonus("Clones", c.clones);
    level.CollectCurrency(c.amount);
    level.CollectCurrency(c.amount);
    EXPECT_EQ(level.GetLevelCurrency(), 2 * c.expected) << "clones " << c.clones;
    EXPECT_EQ(store().GetInt("Currency"), 10 + 2 * c.expected) << "clones " << c.clones;
  }
}

// The balance runs 40, 42, 142, 150, -50, while the tally stays at the 2 collected. The end
// callback may be null, and when given it has run by the time EarnCurrency returns, with no frame
// stepped.
TEST_F(LevelFlowTest, RewardsAndPaymentsMoveOnlyTheBalance) {
  GameManager& level = Load(4);
  store().SetInt("Currency", 40);
  level.CollectCurrency(2);

  level.EarnCurrency(100, true, nullptr);
  EXPECT_EQ(store().GetInt("Currency"), 142);
  int ended = 0;
  level.EarnCurrency(8, false, [&] { ++ended; });
  EXPECT_EQ(store().GetInt("Currency"), 150);
  EXPECT_EQ(ended, 1);
  level.LoseCurrency(200);  // the shop checks the price, not the manager
  EXPECT_EQ(store().GetInt("Currency"), -50);
  EXPECT_EQ(level.GetLevelCurrency(), 2);
}

TEST_F(LevelFlowTest, TheBalanceAndTheTallyStopAtTheLimitsOfAnInt) {
  constexpr int c_Max = std::numeric_limits<int>::max();
  constexpr int c_Min = std::numeric_limits<int>::min();
  GameManager& level = Load(4);
  store().SetInt("Currency", c_Max);
  level.CollectCurrency(1);
  EXPECT_EQ(store().GetInt("Currency"), c_Max);
  level.EarnCurrency(100, true, nullptr);
  level.EarnCurrency(8, false, nullptr);
  EXPECT_EQ(store().GetInt("Currency"), c_Max);
  SetBonus("Clones", 1);
  // Both the multiplication by five and the additions to tally and balance would overflow here;
  // each has to stop at the maximum.
  level.CollectCurrency(c_Max);  // five-fold
  EXPECT_EQ(level.GetLevelCurrency(), c_Max);
  EXPECT_EQ(store().GetInt("Currency"), c_Max);
  // One above the minimum less 2 would fall one below the range, so the balance stops at the
  // minimum.
  store().SetInt("Currency", c_Min + 1);
  level.LoseCurrency(2);
  EXPECT_EQ(store().GetInt("Currency"), c_Min);
  // The minimum has no positive counterpart in an int. The expected -1 is the minimum plus the
  // maximum, so the negated amount is held at the maximum before it is added.
  level.LoseCurrency(c_Min);
  EXPECT_EQ(store().GetInt("Currency"), -1);
}

TEST_F(LevelFlowTest, TheEndMultiplierStartsAtOne) {
  GameManager& level = Load(4);
  EXPECT_EQ(level.GetEndMultiplier(), 1);
  EXPECT_EQ(level.GetLevelCurrency(), 0);
  level.SetEndMultiplier(4);
  EXPECT_EQ(level.GetEndMultiplier(), 4);
  // The multiplier belongs to the scene's manager, so the check uses the one Reload returns; level
  // refers to the manager of the scene before.
  EXPECT_EQ(Reload().GetEndMultiplier(), 1);
}

// The choice follows the level just played, not the stored one: finishing level 3 opens the chests
// although SUCCESS has already moved the store to 4.
TEST_F(LevelFlowTest, EveryThirdFinishedLevelOpensTheChestsAndTheOthersReload) {
  struct Case {
    int level;
    bool chest;
  };
  for (const Case& c : {Case{3, true}, Case{4, false}, Case{5, false}, Case{6, true}, Case{9, true}}) {
    Load(c.level);
    driver().Step();
    fsm().ChangePhase(GamePhase::SUCCESS);
    EXPECT_EQ(store().GetInt("Level"), c.level + 1);
    // Taken after the phase change, so that only a load caused by OnLevelFinished is counted, once
    // the following step has run.
    const int loads = m_SceneLoads;
    gameManager().OnLevelFinished();
    driver().Step();
    EXPECT_EQ(m_SceneLoads, loads + (c.chest ? 0 : 1)) << "level " << c.level;
    if (c.chest) {
      EXPECT_EQ(fsm().CurrentPhase(), GamePhase::CHEST) << "level " << c.level;
    }
    // The reloaded scene plays the next level.
    if (!c.chest) {
      EXPECT_EQ(gameManager().m_LevelIndex, c.level + 1);
    }
  }
}

TEST_F(LevelFlowTest, OnlySuccessAdvancesTheStoredLevel) {
  Load(7);
  driver().Step();
  for (GamePhase phase : {GamePhase::GAME, GamePhase::FAILURE, GamePhase::SHOP, GamePhase::MAIN_MENU})
    fsm().ChangePhase(phase);
  EXPECT_EQ(store().GetInt("Level"), 7);
  fsm().ChangePhase(GamePhase::SUCCESS);
  EXPECT_EQ(store().GetInt("Level"), 8);
  // The manager keeps the index it was loaded with; the stored 8 takes effect at the next scene
  // load.
  EXPECT_EQ(gameManager().m_LevelIndex, 7);
}

TEST_F(LevelFlowTest, TheSkyStartsInItsRangeTurnsAndWrapsPast360) {
  m_GameManagerFields["m_SkyboxRotStartRange"] = {20, 30};
  Load(4);
  auto sky = std::make_shared<Material>();
  // Setting the sky needs the app that the first Load starts, and the Reload then lets a new
  // manager apply its start rotation to the material.
  RenderSettings::SetSkybox(sky);  // a new app starts without a sky
  GameManager& level = Reload();
  EXPECT_GE(level.m_SkyboxRot, 20.0f);
  EXPECT_LE(level.m_SkyboxRot, 30.0f);
  EXPECT_FLOAT_EQ(sky->GetFloat("_Rotation", -1.0f), level.m_SkyboxRot);

  // A speed of 0 keeps the start rotation.
  const float start = level.m_SkyboxRot;
  driver().Step(10);
  EXPECT_FLOAT_EQ(level.m_SkyboxRot, start);

  // 359 plus 2 makes 361, which must come out as 1 both in the field and on the material.
  level.m_SkyboxRot = 359.0f;
  level.m_SkyboxRotSpeed = 2.0f * 60.0f;  // two degrees in one frame of the fixed step
  driver().Step();
  EXPECT_NEAR(level.m_SkyboxRot, 1.0f, 1e-3f);
  EXPECT_NEAR(sky->GetFloat("_Rotation", -1.0f), 1.0f, 1e-3f);
}

// The start range is {0, 0}, so 60 frames at 30 degrees per second end at 30.
TEST_F(LevelFlowTest, TheSkyTurnsWithoutASkyMaterial) {
  m_GameManagerFields["m_SkyboxRotSpeed"] = 30;
  GameManager& level = Load(4);
  driver().Step(60);
  EXPECT_NEAR(level.m_SkyboxRot, 30.0f, 1e-2f);
}

// Each case starts from level 5 with no currency. S only enters SUCCESS, which advances the level
// without a reload, whereas RIGHT_ARROW advances it and reloads, ending in MAIN_MENU.
TEST_F(LevelFlowTest, DevelopmentKeys) {
  struct Case {
    KeyCode key;
    int reloads;
    int level;
    int currency;
    GamePhase phase;
  };
  const Case cases[] = {
      {KeyCode::R, 1, 5, 0, GamePhase::MAIN_MENU},
      {KeyCode::S, 0, 6, 0, GamePhase::SUCCESS},
      {KeyCode::SPACE, 0, 5, 100, GamePhase::MAIN_MENU},
      {KeyCode::RIGHT_ARROW, 1, 6, 0, GamePhase::MAIN_MENU},
  };
  for (const Case& c : cases) {
    Load(5);
    // The store outlives the reload, so without this the 100 from the SPACE case would still be
    // there for RIGHT_ARROW.
    store().SetInt("Currency", 0);
    driver().Step();
    const int loads = m_SceneLoads;
    driver().PressKey(c.key);
    driver().Step();
    EXPECT_EQ(m_SceneLoads - loads, c.reloads) << KeyName(c.key);
    EXPECT_EQ(store().GetInt("Level"), c.level) << KeyName(c.key);
    EXPECT_EQ(store().GetInt("Currency"), c.currency) << KeyName(c.key);
    EXPECT_EQ(fsm().CurrentPhase(), c.phase) << KeyName(c.key);
  }
}

}  // namespace
}  // namespace level_test
