// Authored skins and shop data are checked when they load.

#include <gtest/gtest.h>

#include <string>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "shop/ShopData.h"
#include "shop/ShopItemData.h"
#include "support/TempDir.h"

using namespace straddle;

namespace {

TEST(ShopItemDataTest, ABadSkinIsRefusedNamingTheFileAndTheField) {
  testing_support::TempDir dir;
  // The prefab the skins refer to exists, so each bad skin below has a single fault and the logged
  // field can only be about that one.
  dir.Write("P.json", R"({"name": "P"})");
  struct Case {
    const char* name;
    const char* json;
    const char* field;
  };
  // Valid categories here run from 0 to 2, so 3 and -1 lie just outside on either side. An ad skin
  // needs a count above 0, and a misspelt field is refused instead of ignored.
  const Case cases[] = {
      {"Category", R"({"m_Category": 3, "m_PlayerPrefab": "P"})", "m_Category"},
      {"Negative", R"({"m_Category": -1, "m_PlayerPrefab": "P"})", "m_Category"},
      {"NoAds", R"({"m_Category": 2, "m_PlayerPrefab": "P", "m_UnlockedByRV": true, "m_NeededRVCount": 0})",
       "m_NeededRVCount"},
      {"NoPlayer", R"({"m_Category": 0})", "m_PlayerPrefab"},
      {"Typo", R"({"m_Category": 0, "m_PlayerPrefab": "P", "m_Tilte": "x"})", "m_Tilte"},
  };
  for (const Case& c : cases) dir.Write(std::string("ShopItems/") + c.name + ".json", c.json);
  dir.Write("ShopItems/Good.json",
            R"({"m_Category": 2, "m_PlayerPrefab": "P", "m_UnlockedByRV": true, "m_NeededRVCount": 2})");
  HeadlessDriver driver{HeadlessOptions{.assetRoot = dir.Path(), .loadBuildScenes = false}};

  for (const Case& c : cases) {
    // A new capture for each skin, so a message about an earlier one cannot satisfy the checks.
    LogCapture log;
    EXPECT_EQ(ShopItemData::Find(c.name), nullptr) << c.name;
    EXPECT_TRUE(log.Contains(std::string(c.name) + ".json")) << c.name;
    EXPECT_TRUE(log.Contains(c.field)) << c.name;
  }
  // Differs from NoAds only in its count of 2 instead of 0, which shows that the count was the
  // reason for that refusal.
  std::shared_ptr<ShopItemData> good = ShopItemData::Find("Good");
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good->m_Category, ShopCategory::LEGENDARY);
  EXPECT_EQ(good->SaveKey(), "ShopItem_Good");
}

TEST(ShopItemDataTest, OwnershipIsTheKeyForOrdinarySkinsAndTheCountForAdSkins) {
  testing_support::TempDir dir;
  dir.Write("P.json", R"({"name": "P"})");
  dir.Write("ShopItems/Plain.json", R"({"m_Category": 0, "m_PlayerPrefab": "P"})");
  dir.Write("ShopItems/Ads.json",
            R"({"m_Category": 2, "m_PlayerPrefab": "P", "m_UnlockedByRV": true, "m_NeededRVCount": 2})");
  dir.Write("ShopItems/Free.json", R"({"m_Category": 0, "m_PlayerPrefab": "P", "m_UnlockedAtStart": true})");
  HeadlessDriver driver{HeadlessOptions{.assetRoot = dir.Path(), .loadBuildScenes = false}};
  KeyValueStore& store = driver.GetApp().Store();
  auto plain = ShopItemData::Find("Plain");
  auto ads = ShopItemData::Find("Ads");
  auto free = ShopItemData::Find("Free");

  EXPECT_FALSE(plain->IsUnlocked());
  plain->Buy();
  EXPECT_TRUE(plain->IsUnlocked());
  // The stored value is 0, so ownership rests on the key being there and not on its value. The
  // default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(store.GetInt("ShopItem_Plain", -1), 0);

  // Two ads are needed: the first call brings the count to 1 and returns false, the second reaches
  // 2 and returns true.
  EXPECT_FALSE(ads->AddRV());
  EXPECT_FALSE(ads->IsUnlocked());
  EXPECT_TRUE(ads->AddRV());
  EXPECT_TRUE(ads->IsUnlocked());
  store.DeleteKey("ShopItem_Ads");
  // Unlocking without ads stores the full count, so the skin reads as owned by the same rule as
  // after two watched ads.
  ads->Unlock();
  EXPECT_EQ(ads->GetRVCount(), 2);

  EXPECT_TRUE(free->IsUnlocked());
  // A skin that is free from the start is owned through its data alone; nothing is written to the
  // store.
  EXPECT_FALSE(store.HasKey("ShopItem_Free"));
}

}  // namespace
