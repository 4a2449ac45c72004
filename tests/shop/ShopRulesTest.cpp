// The skin catalogue and the shop's rules: prices, the random purchase, ad
// unlocks, the worn skin across levels.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "ShopFixture.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/ScrollView.h"
#include "engine/Template.h"
#include "engine/Text.h"
#include "player/Player.h"
#include "shop/ShopCategoryTabView.h"
#include "shop/ShopData.h"

namespace shop_test {
namespace {

class ShopRulesTest : public ShopFixture {
protected:
  void SetUp() override { Load(); }
  // Opens the shop on a category with enough currency for purchases more buys there.
  void OpenOn(ShopCategory category) {
    // No currency is given here; a test that wants to buy calls SetCurrency itself.
    Shop().Show();
    Shop().OnSelectCategory(category);
  }
  const ShopData& Data() { return *Shop().m_ShopData; }
  // The price is linear in the purchases already made in the category: the start price plus one
  // offset for each step.
  int CommonPrice(int steps) { return Data().m_CommonSkinStartPrice + Data().m_CommonSkinPriceOffset * steps; }
};

TEST_F(ShopRulesTest, TheAuthoredCatalogueIsValidAndEverySkinIsAPlayer) {
  LogCapture log;
  struct Expect {
    ShopCategory category;
    int atLeastLocked;
  };
  for (Expect e :
       {Expect{ShopCategory::COMMON, 9}, Expect{ShopCategory::RARE, 6}, Expect{ShopCategory::LEGENDARY, 3}}) {
    EXPECT_GE(static_cast<int>(LockedNames(e.category).size()), e.atLeastLocked) << ShopCategoryName(e.category);
    // Lower than any authored order should be, so the first skin passes. Equal orders are allowed;
    // only a decrease fails.
    int previousOrder = -1000000;
    for (ShopView::ShopItem& item : Items(e.category)) {
      const ShopItemData& data = *item.m_Data;
      EXPECT_GE(data.m_Order, previousOrder) << data.AssetName();
      previousOrder = data.m_Order;
      // Ads unlock the legendary skins and no others; common and rare ones are bought.
      EXPECT_EQ(data.m_UnlockedByRV, e.category == ShopCategory::LEGENDARY) << data.AssetName();
      for (const std::string& sprite : {data.m_UnlockedSprite, data.m_LockedSprite})
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(STRADDLE_ASSET_ROOT) / (sprite + ".png"))) << sprite;
      GameObject* created = Instantiate(data.m_PlayerPrefab, Vector3(50.0f), Rot::Identity);
      ASSERT_NE(created, nullptr) << data.AssetName();
      EXPECT_NE(created->GetComponent<Player>(), nullptr) << data.AssetName();
      // Removed before the next skin is created, so the trial players do not pile up beside the
      // scene's own.
      World::Current().DestroyImmediate(created);
    }
  }
  EXPECT_EQ(Shop().m_CategoryTabs.size(), 3u);
  EXPECT_EQ(Shop().m_VideoRewardText->GetText(), std::string("+").append(std::to_string(Data().m_VideoReward)));
  for (const LogLine& line : log.Lines()) EXPECT_NE(line.level, LogLevel::ERROR) << line.text;
}

TEST_F(ShopRulesTest, ThePriceRisesWithEveryPurchaseOfItsOwnCategory) {
  struct Case {
    int commonSteps, rareSteps;
  };
  // The two counts differ in three of the four cases, so a price that used the other category's
  // steps would be noticed.
  for (Case c : {Case{0, 0}, Case{2, 1}, Case{5, 0}, Case{0, 3}}) {
    Store().SetInt("SkinStep_0", c.commonSteps);
    Store().SetInt("SkinStep_1", c.rareSteps);
    EXPECT_EQ(Shop().GetSkinPrice(ShopCategory::COMMON), CommonPrice(c.commonSteps));
    EXPECT_EQ(Shop().GetSkinPrice(ShopCategory::RARE),
              Data().m_RareSkinStartPrice + Data().m_RareSkinPriceOffset * c.rareSteps);
    EXPECT_EQ(Shop().GetSkinPrice(ShopCategory::LEGENDARY), 0);
    // The steps were written straight to the store, so the page is opened again to bring the price
    // text up to date.
    OpenOn(ShopCategory::COMMON);
    EXPECT_EQ(Shop().m_BuyPrice->GetText(), std::to_string(CommonPrice(c.commonSteps)));
  }
}

TEST_F(ShopRulesTest, BuyingWithExactlyThePriceUnlocksALockedSkinWearsItAndRaisesThePrice) {
  OpenOn(ShopCategory::COMMON);
  const std::vector<std::string> lockedBefore = LockedNames(ShopCategory::COMMON);
  // Exactly the price is enough; the test without enough currency covers one less.
  SetCurrency(CommonPrice(0));
  Shop().RefreshBuyButton();
  EXPECT_TRUE(Shop().m_BuyButton->Interactable());

  Shop().OnBuyButton();
  // Paid at once, and the screen holds still while the highlight runs.
  EXPECT_EQ(Currency(), 0);
  // The step is counted together with the payment, before the highlight has chosen a skin.
  EXPECT_EQ(Store().GetInt("SkinStep_0"), 1);
  ASSERT_TRUE(Shop().IsPicking());
  EXPECT_FALSE(Shop().m_CloseButton->Interactable());
  EXPECT_FALSE(Shop().m_ButtonContainer->ActiveSelf());
  EXPECT_FALSE(Shop().m_ScrollView->IsEnabled());
  for (ShopCategoryTabView* tab : Shop().m_CategoryTabs) EXPECT_FALSE(tab->m_Button->Interactable());
  const std::string wornBefore = Store().GetString("CurrentSkin");
  Items(ShopCategory::COMMON).back().m_View->OnSelectItem();  // a tap meanwhile changes nothing
  EXPECT_EQ(Store().GetString("CurrentSkin"), wornBefore);

  ASSERT_TRUE(m_Driver.StepUntil([this] { return !Shop().IsPicking(); }, 60 * 30));
  const std::vector<std::string> lockedAfter = LockedNames(ShopCategory::COMMON);
  // Exactly one skin was unlocked. The worn skin was locked before and is not now, so the unlocked
  // skin and the worn one are the same.
  ASSERT_EQ(lockedAfter.size() + 1, lockedBefore.size());
  const std::string worn = Store().GetString("CurrentSkin");
  EXPECT_NE(std::find(lockedBefore.begin(), lockedBefore.end(), worn), lockedBefore.end());
  EXPECT_EQ(std::find(lockedAfter.begin(), lockedAfter.end(), worn), lockedAfter.end());
  EXPECT_EQ(Store().GetInt(std::string("ShopItem_") + worn, -1), 0);
  EXPECT_EQ(Player::Instance()->Name(), worn);
  ASSERT_NE(Shop().m_SelectedView, nullptr);
  EXPECT_TRUE(Shop().m_SelectedView->m_Selected->ActiveSelf());

  EXPECT_EQ(Shop().m_BuyPrice->GetText(), std::to_string(CommonPrice(1)));
  // The purchase used up the whole balance, so the next price is out of reach.
  EXPECT_FALSE(Shop().m_BuyButton->Interactable());
  EXPECT_TRUE(Shop().m_CloseButton->Interactable());
  EXPECT_TRUE(Shop().m_ButtonContainer->ActiveSelf());
  EXPECT_TRUE(Shop().m_ScrollView->IsEnabled());
}

TEST_F(ShopRulesTest, ThePickIsTheCandidateBeforeTheRandomStartAndNeverAnOwnedSkin) {
  OpenOn(ShopCategory::COMMON);
  // Four candidates leave the random start something to choose from; with one, every seed would
  // give the same pick.
  OwnAllBut(ShopCategory::COMMON, 4);
  std::set<std::string> picked;
  for (int seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
    // Puts the price back to its start, which is what each round pays below.
    Store().DeleteKey("SkinStep_0");
    Shop().OnSelectCategory(ShopCategory::COMMON);
    const std::vector<std::string> candidates = LockedNames(ShopCategory::COMMON);
    const int n = static_cast<int>(candidates.size());
    ASSERT_EQ(n, 4);
    // Draws the number the shop is going to draw, then rewinds the generator so that the shop gets
    // the same one. Nothing that uses Random may run between the rewind and the purchase.
    Random::InitState(seed);
    const Random::State state = Random::GetState();
    const int start = Random::Range(0, n);
    Random::SetState(state);

    SetCurrency(CommonPrice(0));
    BuyAndWait();
    const std::string worn = Store().GetString("CurrentSkin");
    // The highlight ends one place before the start, wrapping at the front: with n = 4, start 2
    // gives index 1 and start 0 gives index 3. Adding n keeps the left side from going negative.
    EXPECT_EQ(worn, candidates[(start + n - 1) % n]) << "seed " << seed;
    picked.insert(worn);
    Store().DeleteKey(std::string("ShopItem_") + worn);  // locked again for the next round
  }
  // Guards against a pick that is the same whatever the seed.
  EXPECT_GT(picked.size(), 1u);
}

TEST_F(ShopRulesTest, WithoutEnoughCurrencyAPressDoesNothing) {
  OpenOn(ShopCategory::RARE);
  const int price = Shop().GetSkinPrice(ShopCategory::RARE);
  SetCurrency(price - 1);
  Shop().RefreshBuyButton();
  EXPECT_FALSE(Shop().m_BuyButton->Interactable());
  const std::vector<std::string> locked = LockedNames(ShopCategory::RARE);
  // Called directly, past the disabled button, so OnBuyButton itself has to refuse when the
  // currency is short.
  Shop().OnBuyButton();
  EXPECT_FALSE(Shop().IsPicking());
  EXPECT_EQ(Currency(), price - 1);
  EXPECT_EQ(Store().GetInt("SkinStep_1"), 0);
  EXPECT_EQ(LockedNames(ShopCategory::RARE), locked);
}

TEST_F(ShopRulesTest, TheLastLockedSkinIsHighlightedHalfASecondThenTheBuyButtonGoes) {
  OpenOn(ShopCategory::RARE);
  OwnAllBut(ShopCategory::RARE, 1);
  const std::string last = LockedNames(ShopCategory::RARE).at(0);
  ShopItemView* tile = nullptr;
  for (ShopView::ShopItem& item : Items(ShopCategory::RARE))
    if (item.m_Data->AssetName() == last) tile = item.m_View;
  SetCurrency(100000);
  // The page was opened before the skins were unlocked and the currency was set; selecting it
  // again makes it show the new state.
  Shop().OnSelectCategory(ShopCategory::RARE);

  Shop().OnBuyButton();
  EXPECT_TRUE(tile->m_Selected->ActiveSelf());
  // The checks at 0.4 and 0.6 seconds enclose the half second the single candidate stays
  // highlighted.
  m_Driver.StepSeconds(0.4);
  EXPECT_TRUE(Shop().IsPicking());
  m_Driver.StepSeconds(0.2);
  EXPECT_FALSE(Shop().IsPicking());
  EXPECT_EQ(Store().GetString("CurrentSkin"), last);
  EXPECT_FALSE(Shop().m_BuyButton->GetGameObject().ActiveSelf());

  // Nothing left to pick: a press that still arrives takes no currency.
  const int balance = Currency();
  Shop().OnBuyButton();
  EXPECT_FALSE(Shop().IsPicking());
  EXPECT_EQ(Currency(), balance);
}

TEST_F(ShopRulesTest, OnceEverythingIsOwnedNothingIsBuyableOrUnlockable) {
  SetCurrency(1000000);
  EXPECT_TRUE(Shop().IsSkinBuyable());
  for (ShopCategory c : {ShopCategory::COMMON, ShopCategory::RARE, ShopCategory::LEGENDARY}) OwnAllBut(c, 0);
  // There is still plenty of currency, so only the lack of locked skins can make this false.
  EXPECT_FALSE(Shop().IsSkinBuyable());
  EXPECT_EQ(Shop().GetUnlockableSkin(), nullptr);
  OpenOn(ShopCategory::COMMON);
  EXPECT_FALSE(Shop().m_BuyButton->GetGameObject().ActiveSelf());
}

TEST_F(ShopRulesTest, TheChestDrawsOnlyLockedSkinsOfAnyCategory) {
  OwnAllBut(ShopCategory::COMMON, 1);
  // A category with nothing left must not lead to an empty draw while other categories still have
  // locked skins.
  OwnAllBut(ShopCategory::RARE, 0);
  OwnAllBut(ShopCategory::LEGENDARY, 1);
  std::set<std::string> expected{LockedNames(ShopCategory::COMMON)[0], LockedNames(ShopCategory::LEGENDARY)[0]};
  std::set<std::string> drawn;
  Random::InitState(3);
  // The fixed seed makes the draws repeatable, and forty of them give both remaining skins ample
  // chance to appear.
  for (int i = 0; i < 40; ++i) drawn.insert(Shop().GetUnlockableSkin()->AssetName());
  EXPECT_EQ(drawn, expected);
}

TEST_F(ShopRulesTest, TheLegendaryPageHasNoBuyRowAndSellsNothing) {
  OpenOn(ShopCategory::COMMON);
  SetCurrency(1000000);
  Shop().OnSelectCategory(ShopCategory::LEGENDARY);
  EXPECT_FALSE(Shop().m_ButtonContainer->ActiveSelf());
  EXPECT_TRUE(Shop().m_WatchAdsText->ActiveSelf());
  EXPECT_TRUE(Shop().IsSkinBuyable(ShopCategory::LEGENDARY));  // locked is enough
  // Calls the handler although its row is hidden: a legendary skin has price 0, yet no purchase
  // starts and no step is counted.
  Shop().OnBuyButton();
  EXPECT_FALSE(Shop().IsPicking());
  EXPECT_EQ(Currency(), 1000000);
  EXPECT_EQ(Store().GetInt("SkinStep_2"), 0);
}

TEST_F(ShopRulesTest, AnAdSkinCountsOneWatchedAdPerTapAndIsWornAtTheLast) {
  ShopView::ShopItem& item = Items(ShopCategory::LEGENDARY).front();
  ShopItemView& tile = *item.m_View;
  const int needed = item.m_Data->m_NeededRVCount;
  // With fewer than two ads the loop below would not run and partial progress would go untested.
  ASSERT_GE(needed, 2);
  EXPECT_TRUE(tile.m_RVContainer->ActiveSelf());
  EXPECT_EQ(tile.m_RVCount->GetText(), "0/" + std::to_string(needed));

  tile.OnSelectItem();  // no publisher root in this scene: no ad, nothing counted
  tile.OnRVWatched(false);
  EXPECT_EQ(item.m_Data->GetRVCount(), 0);

  // Covers every ad but the last. If three are needed, the tile reads 1/3 and then 2/3, the skin
  // stays locked and nothing is worn yet.
  for (int watched = 1; watched < needed; ++watched) {
    tile.OnRVWatched(true);
    EXPECT_EQ(tile.m_RVCount->GetText(), std::to_string(watched) + "/" + std::to_string(needed));
    EXPECT_FLOAT_EQ(tile.m_RVProgressBar->FillAmount(), static_cast<float>(watched) / needed);
    EXPECT_FALSE(tile.IsUnlocked());
    EXPECT_FALSE(Store().HasKey("CurrentSkin"));
  }
  tile.OnRVWatched(true);
  EXPECT_TRUE(tile.IsUnlocked());
  EXPECT_FALSE(tile.m_RVContainer->ActiveSelf());
  EXPECT_TRUE(tile.m_Icon->GetGameObject().ActiveSelf());
  EXPECT_FALSE(tile.m_Locked->GetGameObject().ActiveSelf());
  EXPECT_TRUE(tile.m_Selected->ActiveSelf());
  EXPECT_EQ(Store().GetString("CurrentSkin"), item.m_Data->AssetName());
  // For an ad skin the key holds the number of ads, where a bought skin holds 0.
  EXPECT_EQ(Store().GetInt("ShopItem_" + item.m_Data->AssetName()), needed);
}

TEST_F(ShopRulesTest, ATileShowsItsAdProgressWhenTheSceneIsBuilt) {
  ShopItemData& data = *Items(ShopCategory::LEGENDARY).front().m_Data;
  // Written behind the tile's back, so the progress can only appear through the new scene that
  // Load() builds.
  Store().SetInt(data.SaveKey(), 1);
  Load();
  // Fetched after Load(), because the new scene has its own tiles.
  ShopItemView& tile = *Items(ShopCategory::LEGENDARY).front().m_View;
  EXPECT_EQ(tile.m_RVCount->GetText(), "1/" + std::to_string(data.m_NeededRVCount));
  EXPECT_FLOAT_EQ(tile.m_RVProgressBar->FillAmount(), 1.0f / data.m_NeededRVCount);
}

TEST_F(ShopRulesTest, TappingAnOwnedSkinWearsItForThisAndTheNextLevel) {
  ShopView::ShopItem& owned = Items(ShopCategory::COMMON).back();
  ShopView::ShopItem& locked = Items(ShopCategory::COMMON).at(Items(ShopCategory::COMMON).size() - 2);
  // Unlocking alone does not wear the skin: CurrentSkin is still missing after the tap on the
  // locked tile.
  owned.m_Data->Unlock();

  locked.m_View->OnSelectItem();  // only highlighted
  EXPECT_TRUE(locked.m_View->m_Selected->ActiveSelf());
  EXPECT_FALSE(Store().HasKey("CurrentSkin"));

  owned.m_View->OnSelectItem();
  // Only one tile is highlighted at a time; selecting another takes the mark off the previous one.
  EXPECT_FALSE(locked.m_View->m_Selected->ActiveSelf());
  EXPECT_TRUE(owned.m_View->m_Selected->ActiveSelf());
  EXPECT_EQ(Store().GetString("CurrentSkin"), owned.m_Data->AssetName());
  EXPECT_EQ(Player::Instance()->Name(), owned.m_Data->AssetName());
  owned.m_View->OnSelectItem();  // tapped again, it stays highlighted
  EXPECT_TRUE(owned.m_View->m_Selected->ActiveSelf());

  // Copied before the reload, since the item behind owned belongs to the old catalogue.
  const std::string name = owned.m_Data->AssetName();
  Load(3);  // a new scene: the catalogue is built again
  EXPECT_EQ(Player::Instance()->Name(), name);
  // The worn skin takes the place of the scene's player and does not join it.
  EXPECT_EQ(World::Current().CountObjectsOfType<Player>(), 1);
}

TEST_F(ShopRulesTest, ASavedSkinThatNoLongerExistsLeavesTheScenePlayer) {
  // Covers a plain name without a skin as well as paths that lead out of the skin folder or into a
  // subfolder.
  for (const char* name : {"Removed", "", "../Player/SpiderMan", "Sub/Missing"}) {
    LogCapture log;
    Store().SetString("CurrentSkin", name);
    Load();
    EXPECT_EQ(Player::Instance()->Name(), "Player") << name;
    // The saved name is left as it was, not cleared or replaced.
    EXPECT_EQ(Store().GetString("CurrentSkin"), name);
    for (const LogLine& line : log.Lines()) EXPECT_NE(line.level, LogLevel::ERROR) << line.text;
  }
}

TEST_F(ShopRulesTest, AWatchedAdOnTheShopPaysTheFixedRewardAndRefreshesTheBuyButton) {
  OpenOn(ShopCategory::COMMON);
  // One short of the price, so that the reward alone decides whether the button can be pressed.
  SetCurrency(CommonPrice(0) - 1);
  Shop().RefreshBuyButton();
  Shop().OnRVDisplayed(false);
  // Time for a late payment to show: an ad that was not displayed must pay nothing at all.
  m_Driver.StepSeconds(3.0);
  EXPECT_EQ(Currency(), CommonPrice(0) - 1);

  Shop().OnRVDisplayed(true);
  // The reward does not have to arrive in the same frame, so the test waits up to 600 frames for
  // the balance to move.
  ASSERT_TRUE(m_Driver.StepUntil([this] { return Currency() != CommonPrice(0) - 1; }, 60 * 10));
  EXPECT_EQ(Currency(), CommonPrice(0) - 1 + Data().m_VideoReward);
  // The test does not call RefreshBuyButton() after the reward, so the payment itself must have
  // updated the button.
  EXPECT_TRUE(Shop().m_BuyButton->Interactable());
}

}  // namespace
}  // namespace shop_test
