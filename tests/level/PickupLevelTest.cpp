// Pickups in generated levels: the patterns lay them out along the line the
// stance takes, and a level played with the right stance collects some.

#include <gtest/gtest.h>

#include "elements/PatternElement.h"
#include "engine/Template.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"
#include "framework/SaveManager.h"
#include "level/GameManager.h"
#include "player/Player.h"
#include "rewards/Currency.h"

using namespace straddle;

namespace {

class PickupLevelTest : public ::testing::TestWithParam<int> {};

TEST_P(PickupLevelTest, ALevelPlayedWithTheRightStanceCollectsPickupsIntoItsTally) {
  HeadlessDriver driver{HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .loadBuildScenes = false}};
  driver.GetApp().Store().SetInt("Level", GetParam());
  driver.GetWorld().RegisterScene("Game", [](World& _World) { Template::BuildScene(_World, "Scenes/Game"); });
  ASSERT_TRUE(driver.LoadScene("Game"));
  driver.Step();  // path layouts lay out theirs on the first frame
  const size_t laidOut = driver.GetWorld().FindObjectsOfType<Currency>().size();
  EXPECT_GE(laidOut, 20u) << "pickups along the level";

  FSMManager& fsm = *FSMManager::Instance();
  fsm.ChangePhase(GamePhase::GAME);
  auto ended = [&] { return fsm.CurrentPhase() == GamePhase::SUCCESS || fsm.CurrentPhase() == GamePhase::FAILURE; };
  for (int frame = 0; frame < 60 * 120 && !ended(); ++frame) {
    Player& player = *Player::Instance();
    float footX = 0.0f;
    PatternElement* element = player.m_CurrentElement.Get();
    if (element && player.m_IsInputing && element->BotFootTarget(player, false, footX)) {
      const float offset = footX - element->GetTransform().Position().x;
      player.m_FootOffset =
          Mathf::Clamp(offset / Player::c_RefScaleFactor, player.m_FootOffsetRange.x, player.m_FootOffsetRange.y);
    }
    driver.Step();
  }
  ASSERT_EQ(fsm.CurrentPhase(), GamePhase::SUCCESS);
  const int tally = GameManager::Instance()->GetLevelCurrency();
  EXPECT_GT(tally, 0);
  EXPECT_LE(static_cast<size_t>(tally), laidOut);
  // Each pickup reached the balance as it was collected.
  EXPECT_EQ(SaveManager::Instance()->GetCurrency(), tally);
}

INSTANTIATE_TEST_SUITE_P(Levels, PickupLevelTest, ::testing::Values(2, 10, 30));

}  // namespace
