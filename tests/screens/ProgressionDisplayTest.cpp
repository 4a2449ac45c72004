// What the progression display shows, as the level manager fills it in the
// real game scene: the row of dots of the current stretch and the milestone
// cards, in the menu (before the level) and after a win. The authored
// milestones are at levels 5, 10, 15, 20, 30, ... 100.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"
#include "framework/SaveManager.h"
#include "level/GameManager.h"
#include "level/ProgressionData.h"
#include "screens/ProgressionDot.h"
#include "screens/ProgressionView.h"
#include "screens/UnlockView.h"
#include "support/TempDir.h"

using namespace straddle;

namespace {

class ProgressionDisplayTest : public ::testing::Test {
protected:
  // The game scene at level, in its menu.
  void EnterMenu(int level) {
    m_Driver.reset();  // one app at a time
    m_Driver = std::make_unique<HeadlessDriver>(
        HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .storeFile = m_Dir / "store.db", .loadBuildScenes = true});
    m_Driver->GetApp().Store().SetInt(SaveManager::c_LevelSaveKey, level);
    ASSERT_TRUE(m_Driver->LoadScene(GameManager::c_GameScene));
    m_Driver->Step();
  }

  static ProgressionView& View() { return *ProgressionView::Instance(); }
  static std::string TitleOf(int milestoneLevel) {
    for (const ProgressionStep& step : GameManager::Instance()->m_Progression.m_ProgressionData->m_Steps)
      if (step.m_Level == milestoneLevel) return step.m_Title;
    ADD_FAILURE() << "no milestone at level " << milestoneLevel;
    return {};
  }

  LogCapture m_Quiet;
  testing_support::TempDir m_Dir;
  std::unique_ptr<HeadlessDriver> m_Driver;
};

bool Active(const Component* part) { return part && part->GetGameObject().ActiveSelf(); }

// A milestone card: reached ("Unlocked") or ahead with the levels still to go.
void ExpectCard(const UnlockView& card, const std::string& title, const char* toGo) {
  EXPECT_EQ(card.m_NameText->GetText(), title);
  EXPECT_EQ(card.m_TitleText->GetText(), toGo ? UnlockView::c_LockedTitle : UnlockView::c_UnlockedTitle);
  EXPECT_EQ(Active(card.m_LockFilter), toGo != nullptr);
  EXPECT_EQ(Active(card.m_LevelToComeText), toGo != nullptr);
  if (toGo) {
    EXPECT_EQ(card.m_LevelToComeText->GetText(), toGo);
  }
}

TEST_F(ProgressionDisplayTest, TheRowAndTheCardsFollowTheLevelAndTheOutcome) {
  struct Case {
    const char* name;
    int level;
    bool won;
    int count;    // dots, the milestone last
    int done;     // dots [0, done) carry the done mark
    int current;  // the pulsing dot, -1 for none
    int left;     // milestone level on the left card (reached), 0 for no card
    int right;    // milestone level on the right card (ahead), 0 for no card
    const char* toGo;
  };
  const Case cases[] = {
      {"menu inside a stretch", 3, false, 5, 2, 2, 0, 0, nullptr},
      {"menu on a milestone", 5, false, 5, 4, 4, 0, 0, nullptr},
      {"menu right after a milestone", 6, false, 5, 0, 0, 0, 0, nullptr},
      {"won one level short", 4, true, 5, 4, -1, 0, 5, "Unlocked in 1 levels"},
      {"won inside a longer stretch", 23, true, 10, 3, -1, 0, 30, "Unlocked in 7 levels"},
      {"won a milestone", 5, true, 5, 5, -1, 5, 10, "Unlocked in 5 levels"},
      {"won the last milestone", 100, true, 25, 25, -1, 100, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EnterMenu(c.level);
    // After a win the row is rebuilt over the menu's.
    if (c.won) FSMManager::Instance()->ChangePhase(GamePhase::SUCCESS);
    EXPECT_TRUE(View().IsVisible());

    ASSERT_EQ(static_cast<int>(View().m_Dots.size()), c.count);
    EXPECT_EQ(View().m_DotContainer->ChildCount(), c.count);
    for (int i = 0; i < c.count; ++i) {
      SCOPED_TRACE("dot " + std::to_string(i));
      const ProgressionDot& dot = *View().m_Dots[static_cast<size_t>(i)].Get();
      EXPECT_EQ(dot.m_DonePicto->ActiveSelf(), i < c.done);
      EXPECT_EQ(dot.m_RewardPicto->ActiveSelf(), i == c.count - 1);
      EXPECT_EQ(dot.IsPulsing(), i == c.current);
      EXPECT_EQ(dot.m_LeftLink->ActiveSelf(), i > 0);
      EXPECT_EQ(dot.m_RightLink->ActiveSelf(), i < c.count - 1);
    }

    ASSERT_EQ(Active(View().m_LeftUnlockView), c.left != 0);
    if (c.left) {
      ExpectCard(*View().m_LeftUnlockView, TitleOf(c.left), nullptr);
    }
    ASSERT_EQ(Active(View().m_RightUnlockView), c.right != 0);
    if (c.right) {
      ExpectCard(*View().m_RightUnlockView, TitleOf(c.right), c.toGo);
    }
  }
}

TEST_F(ProgressionDisplayTest, NothingIsShownPastTheLastMilestone) {
  for (bool won : {false, true}) {
    SCOPED_TRACE(won ? "won" : "menu");
    EnterMenu(101);
    if (won) FSMManager::Instance()->ChangePhase(GamePhase::SUCCESS);
    EXPECT_FALSE(View().IsVisible());
    EXPECT_TRUE(View().m_Dots.empty());
  }
}

}  // namespace
