// Pickups in generated levels: the patterns lay them out along the line the
// stance takes, and a level played with the right stance collects some.

#include <gtest/gtest.h>

#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"
#include "framework/SaveManager.h"
#include "level/GameManager.h"
#include "rewards/Currency.h"
#include "support/RightStancePlay.h"

using namespace straddle;

namespace {

class PickupLevelTest : public ::testing::TestWithParam<int> {};

TEST_P(PickupLevelTest, ALevelPlayedWithTheRightStanceCollectsPickupsIntoItsTally) {
  HeadlessDriver driver{HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .loadBuildScenes = false}};
  ASSERT_TRUE(testing_support::LoadGameLevel(driver, GetParam()));  // path layouts lay out theirs on the first frame
  const size_t laidOut = driver.GetWorld().FindObjectsOfType<Currency>().size();
  EXPECT_GE(laidOut, 20u) << "pickups along the level";

  ASSERT_EQ(testing_support::PlayWithTheRightStance(driver), GamePhase::SUCCESS);
  const int tally = GameManager::Instance()->GetLevelCurrency();
  EXPECT_GT(tally, 0);
  EXPECT_LE(static_cast<size_t>(tally), laidOut);
  // Each pickup reached the balance as it was collected.
  EXPECT_EQ(SaveManager::Instance()->GetCurrency(), tally);
}

INSTANTIATE_TEST_SUITE_P(Levels, PickupLevelTest, ::testing::Values(2, 10, 30));

}  // namespace
