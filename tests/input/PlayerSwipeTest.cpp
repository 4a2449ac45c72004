// The avatar steered by the finger: a swipe changes its foot spread.

#include <gtest/gtest.h>

#include "engine/Assets.h"
#include "engine/Template.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "input/InputManager.h"
#include "input/SwipeController.h"
#include "player/Player.h"
#include "rewards/BonusManager.h"
#include "support/PlayerTestAccess.h"

using namespace straddle;

namespace {

// Checks that a horizontal swipe changes the avatar's foot spread in proportion to its length and
// stops at the ends of the range. SetUp builds a small scene from the game's own templates, so the
// swipe controller keeps its authored settings, and sets the player's input flag and spread
// directly through PlayerTestAccess. DragAcross then plays press, move and release over three
// frames, and the tests read the spread afterwards.
class PlayerSwipeTest : public ::testing::Test {
protected:
  void SetUp() override {
    world().RegisterScene("Steer", [](World& world) {
      Instantiate(Assets::Current().LoadTemplate("Framework/Managers"));
      Instantiate(Assets::Current().LoadTemplate("Input/InputManager"));
      world.CreateGameObject("BonusManager")->AddComponent<BonusManager>();
      Instantiate(Assets::Current().LoadTemplate("Player/Player"));
    });
    ASSERT_TRUE(m_Driver.LoadScene("Steer"));
    m_Player = Player::Instance();
    ASSERT_NE(m_Player, nullptr);
    // The player template's own controller, as authored.
    m_Swipe = m_Player->GetComponent<SwipeController>();
    ASSERT_NE(m_Swipe, nullptr);
    // The tests give swipes as fractions of the screen's width, which only match the controller's
    // values in this mode.
    ASSERT_EQ(m_Swipe->m_PositionType, InputController::PositionType::SCREEN_PERCENT);
    PlayerTestAccess::IsInputting(*m_Player) = true;
    PlayerTestAccess::FootOffset(*m_Player) = 0.4f;
  }

  // One frame's drag across fraction of the screen's width, from the edge behind it.
  void DragAcross(float fraction) {
    // Starting at the opposite edge keeps long swipes on the screen: 0.9 goes from 0 to 972, and
    // -0.9 from 1080 to 108.
    const float from = fraction > 0.0f ? 0.0f : 1080.0f;
    m_Driver.PointerDown({from, 600});
    m_Driver.Step();
    m_Driver.PointerMove({from + 1080 * fraction, 600});
    m_Driver.Step();
    // Lifts where the move ended, so the release adds no further distance.
    m_Driver.PointerUp({from + 1080 * fraction, 600});
    m_Driver.Step();
  }

  HeadlessDriver m_Driver{HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .loadBuildScenes = false}};
  World& world() { return m_Driver.GetWorld(); }
  Player* m_Player = nullptr;
  SwipeController* m_Swipe = nullptr;
};

TEST_F(PlayerSwipeTest, TheSwipeMovesTheSpreadByTheSensitivityWithinItsRange) {
  struct Case {
    const char* name;
    float across;  // of the screen's width, + to the right
    bool clamped;
  };
  const Case cases[] = {
      {"right widens", 0.1f, false},
      {"left narrows", -0.1f, false},
      {"clamped at the widest", 0.9f, true},
      {"clamped at the narrowest", -0.9f, true},
  };
  const Vector2 range = m_Player->m_FootOffsetRange;
  const float middle = (range.x + range.y) * 0.5f;
  const float sensitivity = m_Swipe->m_Sensitivity;
  // If 0.1 of the width already reached the end of the range, the unclamped cases would be clamped
  // and their expected value wrong.
  ASSERT_LT(0.1f * sensitivity, (range.y - range.x) * 0.5f) << "the small swipes must stay inside the range";
  for (const Case& c : cases) {
    // Back to the middle for each case, since the spread keeps what the previous swipe left.
    PlayerTestAccess::FootOffset(*m_Player) = middle;
    DragAcross(c.across);
    const float expected = c.clamped ? (c.across > 0 ? range.y : range.x) : middle + c.across * sensitivity;
    EXPECT_NEAR(m_Player->FootOffset(), expected, 1e-4f) << c.name;
  }
}

TEST_F(PlayerSwipeTest, TheSpreadHoldsWhileThePlayerTakesNoInput) {
  // SetUp switched input on; with it off, the same swipe that widens the spread above must leave
  // SetUp's 0.4 alone.
  PlayerTestAccess::IsInputting(*m_Player) = false;
  DragAcross(0.1f);
  EXPECT_FLOAT_EQ(m_Player->FootOffset(), 0.4f);
}

}  // namespace
