// The tutorial level, with the authored game scene: the first tiles and their
// alternating targets, the count of hits in a row, the pattern appended after
// every landing, the win and the end on the next tile.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elements/PatternElement_TutoJumpTile.h"
#include "elements/TutoJumpTile.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"
#include "level/GameManager.h"
#include "player/Player.h"
#include "screens/TutoLevelView.h"
#include "support/PlayerTestAccess.h"

namespace level_test {
namespace {

using namespace straddle;

class TutoLevelTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_Driver.GetApp().Store().SetInt("Level", 1);
    m_Driver.GetWorld().RegisterScene("Game", [](World& world) { Template::BuildScene(world, "Scenes/Game"); });
    ASSERT_TRUE(m_Driver.LoadScene("Game"));
    m_Driver.Step();
  }

  GameManager& level() { return *GameManager::Instance(); }
  static float Offset(PatternElement* element) {
    return static_cast<PatternElement_TutoJumpTile*>(element)->m_TutoJumpTile->m_Offset;
  }
  std::vector<float> QueuedOffsets() {
    std::vector<float> offsets;
    for (PatternElement* element : level().m_ElementQueue.m_Elements) offsets.push_back(Offset(element));
    return offsets;
  }
  std::string Counter() { return TutoLevelView::Instance()->m_CountText->GetText(); }

  HeadlessDriver m_Driver{HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .loadBuildScenes = false}};
};

void ExpectAlternation(const std::vector<float>& offsets, bool firstWide) {
  for (size_t i = 0; i < offsets.size(); ++i) {
    if ((i % 2 == 0) == firstWide) {
      EXPECT_EQ(offsets[i], 2.0f) << "tile " << i;
    } else {
      EXPECT_GE(offsets[i], 0.75f) << "tile " << i;
      EXPECT_LE(offsets[i], 1.25f) << "tile " << i;
    }
  }
}

TEST_F(TutoLevelTest, LaysOutTheFirstTilesWithTargetsAlternatingFromTheWideOne) {
  EXPECT_TRUE(level().m_IsTuto);
  ASSERT_EQ(level().m_TutoFrontCount, 4);
  ASSERT_EQ(level().m_ElementQueue.m_Elements.size(), 4u);
  ExpectAlternation(QueuedOffsets(), true);
  // One after the other along z, from the start, on the ground.
  float lastZ = level().m_StartZ;
  for (PatternElement* element : level().m_ElementQueue.m_Elements) {
    const Vector3 at = element->GetTransform().Position();
    EXPECT_GT(at.z, lastZ);
    EXPECT_EQ(at.y, 0.0f);
    lastZ = at.z;
  }
}

TEST_F(TutoLevelTest, CountsHitsInARowAndWinsOnTheThirdAfterAMiss) {
  ASSERT_EQ(level().m_TutoCountToWin, 3);
  struct Step {
    bool hit;
    const char* shown;
    bool won;
  };
  const Step steps[] = {{true, "1/3", false}, {true, "2/3", false}, {false, "0/3", false},
                        {true, "1/3", false}, {true, "2/3", false}, {true, "3/3", true}};
  for (const Step& step : steps) {
    const size_t queued = level().m_ElementQueue.m_Elements.size();
    bool won = false;
    if (step.hit)
      won = level().PassTutoElement();
    else
      level().FailTutoElement();
    EXPECT_EQ(won, step.won) << step.shown;
    EXPECT_EQ(Counter(), step.shown);
    // Every landing but the winning one appends a pattern of one tile.
    EXPECT_EQ(level().m_ElementQueue.m_Elements.size(), queued + (step.won ? 0 : 1)) << step.shown;
  }
  // The appended tiles go on alternating, one flip per tile.
  ExpectAlternation(QueuedOffsets(), true);
}

// What a new player reads: the level's own goal from the first moment, what
// to do until the first touch, and after a miss what went wrong.
TEST_F(TutoLevelTest, TheScreenShowsTheGoalAHintUntilTheFirstTouchAndWhyAMissStartsAgain) {
  TutoLevelView& view = *TutoLevelView::Instance();
  ASSERT_NE(view.m_Hint, nullptr);
  ASSERT_NE(view.m_Miss, nullptr);
  FSMManager::Instance()->ChangePhase(GamePhase::GAME);
  m_Driver.Step();
  EXPECT_TRUE(view.IsVisible());
  EXPECT_EQ(Counter(), "0/3");
  EXPECT_TRUE(view.m_Hint->ActiveInHierarchy());
  EXPECT_FALSE(view.m_Miss->ActiveInHierarchy());
  m_Driver.StepSeconds(3.0);
  EXPECT_TRUE(view.m_Hint->ActiveInHierarchy()) << "the hint waits for the player";

  m_Driver.PointerDown({540.0f, 1200.0f});
  m_Driver.Step();
  EXPECT_FALSE(view.m_Hint->ActiveInHierarchy());
  m_Driver.PointerUp({540.0f, 1200.0f});

  level().PassTutoElement();
  level().FailTutoElement();
  EXPECT_EQ(Counter(), "0/3");
  EXPECT_TRUE(view.m_Miss->ActiveInHierarchy());
  m_Driver.StepSeconds(view.m_MissSeconds + 0.1f);
  EXPECT_FALSE(view.m_Miss->ActiveInHierarchy()) << "it goes by itself";
  level().FailTutoElement();
  EXPECT_TRUE(view.m_Miss->ActiveInHierarchy());
  level().PassTutoElement();
  EXPECT_FALSE(view.m_Miss->ActiveInHierarchy()) << "a hit answers it";
}

TEST_F(TutoLevelTest, TheEndOfTheTutorialIsTheNextQueuedTile) {
  PatternElement* next = level().m_ElementQueue.m_Elements.front();
  const size_t queued = level().m_ElementQueue.m_Elements.size();
  EXPECT_EQ(level().GetEndPos(), next->GetTransform().Position());
  EXPECT_EQ(level().m_ElementQueue.m_Elements.size(), queued - 1);
}

// The whole level with the stance a swipe would set for each tile's right mark.
TEST_F(TutoLevelTest, IsWonByHittingTheMarksAndAMissOnlyStartsTheCountAgain) {
  FSMManager& fsm = *FSMManager::Instance();
  fsm.ChangePhase(GamePhase::GAME);
  int landings = 0;
  for (int frame = 0; frame < 60 * 30 && fsm.CurrentPhase() == GamePhase::GAME; ++frame) {
    Player& player = *Player::Instance();
    if (auto* tile = dynamic_cast<PatternElement_TutoJumpTile*>(player.CurrentElement())) {
      // The second tile is missed on purpose.
      const float markX = tile->m_TutoJumpTile->m_RightSignTr->Position().x;
      const bool miss = landings == 1;
      PlayerTestAccess::FootOffset(player) = (miss ? markX + 1.0f : markX) / Player::c_RefScaleFactor;
    }
    const int before = level().m_TutoCounter.m_TutoPassedCount;
    m_Driver.Step();
    if (level().m_TutoCounter.m_TutoPassedCount != before) ++landings;
  }
  EXPECT_EQ(fsm.CurrentPhase(), GamePhase::SUCCESS);
  EXPECT_EQ(level().m_TutoCounter.m_TutoPassedCount, 3);
  EXPECT_EQ(m_Driver.GetApp().Store().GetInt("Level"), 2);
}

}  // namespace
}  // namespace level_test
