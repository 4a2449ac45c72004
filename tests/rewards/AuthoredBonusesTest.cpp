// The game's own bonus content.

#include <gtest/gtest.h>

#include <set>

#include "engine/Assets.h"
#include "engine/Template.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "rewards/BonusManager.h"
#include "rewards/ExtraLife.h"

using namespace straddle;

namespace {

// Checks the authored bonus assets and the second-life marker, loaded through Assets::Current()
// from the asset root given to the driver.
class AuthoredBonusesTest : public ::testing::Test {
protected:
  HeadlessDriver m_Driver{HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .loadBuildScenes = false}};
};

TEST_F(AuthoredBonusesTest, EveryBonusKeyHasOneAssetWithATextAndAnIcon) {
  std::set<std::string> keys;
  for (const auto& bonus : Assets::Current().LoadAllData<BonusData>(BonusManager::c_BonusesPath)) {
    // The second member is false when the key is already in the set, so two assets sharing a key
    // fail here with that key as the message.
    EXPECT_TRUE(keys.insert(bonus->m_SaveKey).second) << bonus->m_SaveKey;
    EXPECT_FALSE(bonus->m_Desc.empty()) << bonus->m_SaveKey;
    EXPECT_FALSE(bonus->m_Icon.empty()) << bonus->m_SaveKey;
  }
  // Comparing whole sets catches a missing key as well as an unexpected one.
  EXPECT_EQ(keys, (std::set<std::string>{"SecondLife", "GoldenCharacter", "Clones", "BigShoes", "Magnet", "SafeStart",
                                         "SpiderMan"}));
}

TEST_F(AuthoredBonusesTest, TheSecondLifeMarkerBuilds) {
  GameObject* marker = Instantiate(Assets::Current().LoadTemplate("Rewards/ExtraLife"), Vector3(0.0f), Rot::Identity);
  // Fatal, because the next line dereferences the marker.
  ASSERT_NE(marker, nullptr);
  EXPECT_NE(marker->GetComponent<ExtraLife>(), nullptr);
}

}  // namespace
