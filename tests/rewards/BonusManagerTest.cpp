// Bonuses: which are active and offered, unlocking, and the count-down at
// each level end.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"
#include "framework/SaveManager.h"
#include "rewards/BonusManager.h"
#include "support/TempDir.h"

using namespace straddle;

namespace {

// Runs the bonus manager over seven small bonus files, with the level and the remaining counts
// kept in the driver's key-value store. A test writes counts there, calls Load to build a fresh
// scene, then reads the manager's lists or changes the phase and looks at the store again. Counts
// pass from one scene to the next through the store, while the active and offered lists belong to
// the current manager. So Activate has to come before Load for a bonus to be listed.
const char* const c_Keys[] = {"SecondLife", "GoldenCharacter", "Clones",   "BigShoes",
                              "Magnet",     "SafeStart",       "SpiderMan"};

class BonusManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* key : c_Keys)
      m_Dir.Write(std::string("Bonuses/") + key + ".json",
                  std::string(R"({"m_SaveKey": ")") + key + R"(", "m_Desc": "d"})");
    m_Driver = std::make_unique<HeadlessDriver>(HeadlessOptions{.assetRoot = m_Dir.Path(), .loadBuildScenes = false});
    m_Driver->GetWorld().RegisterScene("Game", [this](World& world) {
      world.CreateGameObject("FSMManager")->AddComponent<FSMManager>();
      world.CreateGameObject("SaveManager")->AddComponent<SaveManager>();
      BonusManager* bonuses = world.CreateGameObject("BonusManager")->AddComponent<BonusManager>();
      // Runs at each load and reads the fixture's value then, so a test that wants another count
      // must set it before Load.
      bonuses->m_MultiLevelCount = m_MultiLevelCount;
    });
  }

  // Each load builds a new manager, so use the reference returned here and not one from an earlier
  // Load.
  BonusManager& Load(int level) {
    store().SetInt("Level", level);
    EXPECT_TRUE(m_Driver->LoadScene("Game"));
    m_Driver->Step();
    return *BonusManager::Instance();
  }
  void Activate(std::initializer_list<const char*> keys, int count = 2) {
    for (const char* key : keys) store().SetInt(key, count);
  }
  // A set ignores the shuffled order and merges repeats, so a size equal to the list's shows that
  // no key came twice.
  static std::set<std::string> Keys(const std::vector<std::shared_ptr<BonusData>>& list) {
    std::set<std::string> keys;
    for (const auto& bonus : list) keys.insert(bonus->m_SaveKey);
    return keys;
  }
  KeyValueStore& store() { return m_Driver->GetApp().Store(); }
  FSMManager& fsm() { return *FSMManager::Instance(); }

  testing_support::TempDir m_Dir;
  std::unique_ptr<HeadlessDriver> m_Driver;
  int m_MultiLevelCount = 3;
};

TEST_F(BonusManagerTest, EveryBonusIsLoadedOnceInAShuffledOrder) {
  std::set<std::vector<std::string>> orders;
  // Seven bonuses have 5040 orders, so eight fair shuffles all alike are next to impossible. A
  // shuffle restarted from the same seed at each load would give one order and fail.
  for (int i = 0; i < 8; ++i) {
    BonusManager& bonuses = Load(4);
    ASSERT_EQ(bonuses.m_BonusData.size(), 7u);
    EXPECT_EQ(Keys(bonuses.m_BonusData).size(), 7u);
    std::vector<std::string> order;
    for (const auto& bonus : bonuses.m_BonusData) order.push_back(bonus->m_SaveKey);
    orders.insert(order);
  }
  EXPECT_GT(orders.size(), 1u);
}

TEST_F(BonusManagerTest, ActiveBonusesAreListedAndAtMostTwoInactiveOnesOffered) {
  struct Case {
    std::vector<const char*> active;
    size_t offered;
  };
  const Case cases[] = {
      {{}, 2},
      {{"Magnet", "Clones"}, 2},
      {{"SecondLife", "GoldenCharacter", "Clones", "BigShoes", "Magnet", "SafeStart"}, 1},
      {{"SecondLife", "GoldenCharacter", "Clones", "BigShoes", "Magnet", "SafeStart", "SpiderMan"}, 0},
  };
  for (const Case& c : cases) {
    // Clears the counts left by the case before; Load then writes the level again. Of the 7
    // bonuses, 2 active leave 5 and two are offered, 6 active leave 1, and 7 leave none.
    store().DeleteAll();
    for (const char* key : c.active) Activate({key});
    BonusManager& bonuses = Load(5);
    const std::set<std::string> active(c.active.begin(), c.active.end());
    EXPECT_EQ(Keys(bonuses.m_ActiveBonuses), active);
    ASSERT_EQ(bonuses.m_OfferedBonuses.size(), c.offered) << c.active.size() << " active";
    for (const auto& offered : bonuses.m_OfferedBonuses) EXPECT_FALSE(active.contains(offered->m_SaveKey));
    EXPECT_EQ(bonuses.IsBonusUnlockable(), c.offered > 0);
    std::shared_ptr<BonusData> unlockable = bonuses.GetUnlockableBonus();
    EXPECT_EQ(unlockable == nullptr, c.offered == 0);
    if (unlockable) {
      EXPECT_FALSE(active.contains(unlockable->m_SaveKey));
    }
  }
}

TEST_F(BonusManagerTest, OnLevelOneNothingIsListedOfferedOrCountedDown) {
  Activate({"Magnet"}, 2);
  BonusManager& bonuses = Load(1);
  EXPECT_TRUE(bonuses.m_ActiveBonuses.empty());
  EXPECT_TRUE(bonuses.m_OfferedBonuses.empty());
  // The stored count decides this answer, so it is true on level one even though the active list
  // is empty.
  EXPECT_TRUE(bonuses.IsBonusActive("Magnet"));
  fsm().ChangePhase(GamePhase::SUCCESS);
  EXPECT_EQ(store().GetInt("Magnet"), 2);
}

TEST_F(BonusManagerTest, AnUnlockedBonusLastsItsLevelEndsCountingFailures) {
  BonusManager& before = Load(4);
  std::shared_ptr<BonusData> magnet = *std::find_if(before.m_BonusData.begin(), before.m_BonusData.end(),
                                                    [](const auto& b) { return b->m_SaveKey == "Magnet"; });
  before.UnlockBonus(*magnet);
  EXPECT_TRUE(before.IsBonusActive("Magnet"));  // read from the store at once
  fsm().ChangePhase(GamePhase::SUCCESS);        // not active when this scene was created
  EXPECT_EQ(store().GetInt("Magnet"), 3);

  // Level 5 won, level 6 failed once then won: three level ends.
  const GamePhase ends[] = {GamePhase::SUCCESS, GamePhase::FAILURE, GamePhase::SUCCESS};
  // The stored count goes 3, 2, 1, 0 over these rounds. It is still above zero at the start of
  // each one, so Magnet is listed every time.
  for (GamePhase end : ends) {
    BonusManager& bonuses = Load(5);
    EXPECT_TRUE(bonuses.IsBonusActive("Magnet"));
    EXPECT_EQ(Keys(bonuses.m_ActiveBonuses), std::set<std::string>{"Magnet"});
    fsm().ChangePhase(GamePhase::GAME);
    fsm().ChangePhase(end);
  }
  BonusManager& after = Load(7);
  EXPECT_FALSE(after.IsBonusActive("Magnet"));
  // The default of -1 tells a stored 0 from a missing key: the count runs out but the key stays.
  EXPECT_EQ(store().GetInt("Magnet", -1), 0);
  EXPECT_TRUE(after.m_ActiveBonuses.empty());
}

TEST_F(BonusManagerTest, UnlockingOverwritesTheCountLeft) {
  m_MultiLevelCount = 4;
  Activate({"Clones"}, 1);
  BonusManager& bonuses = Load(3);
  bonuses.UnlockBonus(*bonuses.m_BonusData.front());
  // The second call replaces the count and does not add to it, giving 4 and not 8.
  bonuses.UnlockBonus(*bonuses.m_BonusData.front());
  EXPECT_EQ(store().GetInt(bonuses.m_BonusData.front()->m_SaveKey), 4);
}

TEST_F(BonusManagerTest, OtherPhasesCountNothingDown) {
  Activate({"BigShoes"}, 2);
  Load(3);
  // None of these four phases is a level end, so the 2 stays; SUCCESS or FAILURE would take it to
  // 1.
  for (GamePhase phase : {GamePhase::MAIN_MENU, GamePhase::SHOP, GamePhase::GAME, GamePhase::CHEST})
    fsm().ChangePhase(phase);
  EXPECT_EQ(store().GetInt("BigShoes"), 2);
}

}  // namespace
