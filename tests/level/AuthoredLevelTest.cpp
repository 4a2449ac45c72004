// The game's own level content, generated the way the game scene does it.

#include <gtest/gtest.h>
#include <algorithm>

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
  size_t groups = 0;
  for (int level : {2, 5, 10, 20, 31, 60}) {
    driver.GetApp().Store().SetInt("Level", level);
    LogCapture log;
    ASSERT_TRUE(driver.LoadScene("Game"));
    GameManager* manager = GameManager::Instance();
    ASSERT_NE(manager, nullptr) << "level " << level;
    EXPECT_FALSE(log.Contains("GameManager")) << "level " << level;
    EXPECT_FALSE(manager->m_ElementQueue.m_Elements.empty()) << "level " << level;
    // New kinds of element join as levels rise; none drops out again.
    EXPECT_GE(manager->m_LevelGenerator.m_PatternGroups.size(), std::max<size_t>(groups, 1)) << "level " << level;
    groups = manager->m_LevelGenerator.m_PatternGroups.size();

    std::vector<Pattern*> patterns = driver.GetWorld().FindObjectsOfType<Pattern>();
    ASSERT_GE(patterns.size(), 3u);
    lengths[level] = manager->m_ElementQueue.m_EndPos.z;
    driver.Step(2);
    EXPECT_GT(manager->m_ElementQueue.m_EndPos.z,
              patterns.back()->GetTransform().Position().z + patterns.back()->m_Length);
  }
  // Patterns come in whole lengths, so neighbouring levels may swap places.
  // The fixed opening and closing stretches add the same to every level.
  EXPECT_GT(lengths[20], lengths[2] + 100.0f);
  EXPECT_GT(lengths[31], lengths[2] + 180.0f);
  EXPECT_NEAR(lengths[60], lengths[31], 60.0f);                            // the cap: no longer growing
  EXPECT_EQ(groups, GameManager::Instance()->m_PatternCategories.size());  // every group admits a late level
}

}  // namespace
