// The game's own level content, generated the way the game scene does it.

#include <gtest/gtest.h>

#include <map>

#include "elements/PatternElement.h"
#include "engine/Log.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "level/GameManager.h"
#include "level/Pattern.h"

using namespace straddle;

namespace {

TEST(AuthoredLevelTest, LevelsGrowFromShortToLongAndAlwaysEndBeyondTheirLastPattern) {
  HeadlessDriver driver(HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT});
  std::map<int, float> lengths;
  for (int level : {2, 5, 10, 20, 31, 60}) {
    driver.GetApp().Store().SetInt("Level", level);
    LogCapture log;
    ASSERT_TRUE(driver.LoadScene("Game"));
    GameManager* manager = GameManager::Instance();
    ASSERT_NE(manager, nullptr) << "level " << level;
    EXPECT_FALSE(log.Contains("GameManager")) << "level " << level;
    EXPECT_FALSE(manager->m_Elements.empty()) << "level " << level;
    EXPECT_EQ(manager->m_PatternGroups.size(), level < 6 ? 1u : 2u) << "level " << level;

    std::vector<Pattern*> patterns = driver.GetWorld().FindObjectsOfType<Pattern>();
    ASSERT_GE(patterns.size(), 3u);
    lengths[level] = manager->m_EndPos.z;
    driver.Step(2);
    EXPECT_GT(manager->m_EndPos.z, patterns.back()->GetTransform().Position().z + patterns.back()->m_Length);
  }
  // Patterns come in whole lengths, so neighbouring levels may swap places.
  EXPECT_GT(lengths[20], lengths[2] * 1.6f);
  EXPECT_GT(lengths[31], lengths[2] * 2.0f);
  EXPECT_NEAR(lengths[60], lengths[31], 60.0f);  // the cap: no longer growing
}

}  // namespace
