// The chest prizes of the game scene: the list the level manager hands the
// chest screen when CHEST begins, its fallbacks, and what each kind grants.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"
#include "framework/SaveManager.h"
#include "level/GameManager.h"
#include "rewards/BonusManager.h"
#include "rewards/ChestReward.h"
#include "screens/ChestView.h"
#include "shop/ChestReward_Skin.h"
#include "shop/ShopItemData.h"
#include "shop/ShopView.h"

using namespace straddle;

namespace {

// Every test plays the real Game scene headless up to the CHEST phase, then inspects the prize
// list or calls Earn on one prize. Save data is written through store() before EnterChest, because
// the list is decided by what is already unlocked when CHEST begins.
class ChestRewardTest : public ::testing::Test {
protected:
  // The game scene after level 3, entering CHEST.
  std::vector<std::shared_ptr<ChestReward>>& EnterChest() {
    store().SetInt(SaveManager::c_LevelSaveKey, 3);
    // The driver is built with loadBuildScenes off, so the scene has to be registered under its
    // name before LoadScene can find it.
    m_Driver.GetWorld().RegisterScene("Game", [](World& world) { Template::BuildScene(world, "Scenes/Game"); });
    EXPECT_TRUE(m_Driver.LoadScene("Game"));
    // The singletons below are dereferenced without a null check, so the scene has to be up and
    // running before the phase changes.
    m_Driver.Step(2);
    FSMManager::Instance()->ChangePhase(GamePhase::CHEST);
    // This is the view's own list, not a copy, and no frame runs after ChangePhase, so the list
    // must be filled during the phase change itself.
    return ChestView::Instance()->m_Rewards;
  }
  void ActivateEveryBonus() {
    // A bonus whose key is left out here stays locked and can still be offered, which would break
    // the all-currency test.
    for (const char* key : {"SecondLife", "GoldenCharacter", "Clones", "BigShoes", "Magnet", "SafeStart", "SpiderMan"})
      store().SetInt(key, 2);
  }
  void OwnEverySkin() {
    // Skins come from the shop's data folder instead of a fixed list, so a newly authored skin is
    // covered without a change here.
    for (const auto& skin : Assets::Current().LoadAllData<ShopItemData>(ShopView::c_ShopItemsPath)) skin->Unlock();
  }
  static std::vector<std::string> Descs(const std::vector<std::shared_ptr<ChestReward>>& rewards) {
    std::vector<std::string> descs;
    for (const auto& reward : rewards) descs.push_back(reward->m_Desc);
    return descs;
  }
  KeyValueStore& store() { return m_Driver.GetApp().Store(); }
  int Balance() { return store().GetInt(SaveManager::c_CurrencyKey, 0); }

  HeadlessDriver m_Driver{HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .loadBuildScenes = false}};
};

TEST_F(ChestRewardTest, CurrencyFirstThenALockedSkinThenALockedBonus) {
  std::vector<std::shared_ptr<ChestReward>>& rewards = EnterChest();
  ASSERT_EQ(rewards.size(), 3u);
  // The cast tells the kinds apart: another kind in this slot gives null, and the assertion stops
  // the test before the pointer is used.
  auto* currency = dynamic_cast<ChestReward_Currency*>(rewards[0].get());
  ASSERT_NE(currency, nullptr);
  EXPECT_EQ(currency->m_Amount, 50);
  EXPECT_EQ(currency->m_Desc, "x50");
  EXPECT_EQ(currency->m_Sprite, GameManager::Instance()->m_CurrencySprite);
  auto* skin = dynamic_cast<ChestReward_Skin*>(rewards[1].get());
  ASSERT_NE(skin, nullptr);
  EXPECT_FALSE(skin->m_ShopItemData->IsUnlocked());
  EXPECT_EQ(skin->m_Desc, "New skin!");
  EXPECT_EQ(skin->m_Sprite, skin->m_ShopItemData->m_UnlockedSprite);
  auto* bonus = dynamic_cast<ChestReward_Bonus*>(rewards[2].get());
  ASSERT_NE(bonus, nullptr);
  EXPECT_FALSE(BonusManager::Instance()->IsBonusActive(bonus->m_BonusData->m_SaveKey));
  EXPECT_EQ(bonus->m_Desc, bonus->m_BonusData->m_Desc);
  EXPECT_EQ(bonus->m_Sprite, bonus->m_BonusData->m_Icon);
}

TEST_F(ChestRewardTest, WithNothingLeftToUnlockEveryPrizeIsFiftyCurrency) {
  ActivateEveryBonus();
  OwnEverySkin();
  std::vector<std::shared_ptr<ChestReward>>& rewards = EnterChest();
  EXPECT_EQ(Descs(rewards), (std::vector<std::string>{"x50", "x50", "x50"}));
  // The text "x50" alone does not prove the kind, so the type of each prize is checked as well.
  for (const auto& reward : rewards) EXPECT_NE(dynamic_cast<ChestReward_Currency*>(reward.get()), nullptr);
}

TEST_F(ChestRewardTest, ABonusPrizeUnlocksItsBonusAndEndsAtOnce) {
  std::vector<std::shared_ptr<ChestReward>>& rewards = EnterChest();
  auto* bonus = dynamic_cast<ChestReward_Bonus*>(rewards[2].get());
  ASSERT_NE(bonus, nullptr);
  int ended = 0;
  // No frame is stepped between Earn and the check, so the callback has to run inside Earn.
  bonus->Earn([&] { ++ended; });
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(store().GetInt(bonus->m_BonusData->m_SaveKey, 0), BonusManager::Instance()->m_MultiLevelCount);
}

// Owned from now on, but the worn skin stays what it was.
TEST_F(ChestRewardTest, ASkinPrizeIsOwnedAfterwardsButNotWorn) {
  std::vector<std::shared_ptr<ChestReward>>& rewards = EnterChest();
  auto* skin = dynamic_cast<ChestReward_Skin*>(rewards[1].get());
  ASSERT_NE(skin, nullptr);
  // Both strings start with the same text, so the comparison also holds if GetCurrentSkin leaves
  // its argument untouched.
  std::string wornBefore = "none";
  SaveManager::Instance()->GetCurrentSkin(wornBefore);
  int ended = 0;
  skin->Earn([&] { ++ended; });
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(skin->m_ShopItemData->IsUnlocked());
  std::string wornAfter = "none";
  SaveManager::Instance()->GetCurrentSkin(wornAfter);
  EXPECT_EQ(wornAfter, wornBefore);
}

TEST_F(ChestRewardTest, ACurrencyPrizeIsCreditedOnceWhenItsBurstHasEnded) {
  std::vector<std::shared_ptr<ChestReward>>& rewards = EnterChest();
  const int before = Balance();
  int ended = 0;
  rewards[0]->Earn([&] { ++ended; });
  m_Driver.Step();
  EXPECT_EQ(Balance(), before) << "credited before the burst ended";
  // The wait is capped at 600 frames, ten seconds at sixty a second, so a burst that never ends
  // fails the test instead of hanging it.
  ASSERT_TRUE(m_Driver.StepUntil([&] { return ended > 0; }, 60 * 10));
  EXPECT_EQ(Balance(), before + 50);
  // Two more seconds would expose a second callback or a second credit.
  m_Driver.StepSeconds(2.0);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(Balance(), before + 50);
}

}  // namespace
