// Every authored ride pattern, ridden by the real player with the bot's
// steering (BotFootTarget) applied the way a finger would: gradually. The
// rides must be won, and steering to miss must lose the rails and obstacles.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "elements/PatternElement_Ride.h"
#include "elements/PatternElement_RideColliders.h"
#include "elements/PatternElement_RideObstacles.h"
#include "engine/Assets.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"
#include "level/GameManager.h"
#include "level/Pattern.h"
#include "player/Player.h"
#include "support/PlayerTestAccess.h"

using namespace straddle;

namespace {

// The most a finger moves the stance in one frame, and the share of the
// remaining error it corrects.
constexpr float c_MaxOffsetStep = 0.05f;
// The gain rules small errors and the cap large ones: an error of 0.1 moves the stance 0.035,
// while from about 0.143 upwards each frame moves it the full 0.05.
constexpr float c_SteerGain = 0.35f;

// The extension is cut off because the paths go to LoadTemplate as they are.
std::vector<std::string> RidePatterns() {
  std::vector<std::string> paths;
  const auto root = std::filesystem::path(STRADDLE_ASSET_ROOT);
  for (const auto& entry : std::filesystem::directory_iterator(root / "Patterns" / "Rides"))
    if (entry.path().extension() == ".json") paths.push_back("Patterns/Rides/" + entry.path().stem().string());
  // Directory iteration has no defined order; sorting keeps the order of the test cases the same
  // on every machine.
  std::sort(paths.begin(), paths.end());
  return paths;
}

struct RideRun {
  GamePhase phase;
  bool handedOn;  // the player reached the element after the pattern
};

class RidePatternsTest : public ::testing::TestWithParam<std::string> {
protected:
  void SetUp() override {
    m_Driver.GetApp().Store().SetInt("Level", 3);
    m_Driver.GetWorld().RegisterScene("Rides", [](World& world) {
      world.BeginCreation();
      for (const char* path : {"Framework/Managers", "Level/GameManager", "Player/Player", "Presentation/MainCamera",
                               "Presentation/Speedlines"})
        Assets::Current().LoadTemplate(path)->Instantiate(world);
      world.EndCreation();
    });
    ASSERT_TRUE(m_Driver.LoadScene("Rides"));
    m_Driver.Step();
  }

  // Plays the pattern placed at the origin, then a sentinel ride beyond it.
  RideRun Play(const std::string& patternIn, bool miss) {
    GameManager& game = *GameManager::Instance();
    // Elements queued by the scene itself are dropped, so the player meets the pattern under test
    // and then the sentinel.
    game.m_ElementQueue.m_Elements.clear();
    GameObject* object =
        Assets::Current().LoadTemplate(patternIn)->Instantiate(m_Driver.GetWorld(), Vec::Zero, Rot::Identity);
    Pattern& pattern = *object->GetComponent<Pattern>();
    for (PatternElement* element : pattern.m_Elements) game.m_ElementQueue.m_Elements.push_back(element);
    GameObject* after = Assets::Current()
                            .LoadTemplate("Patterns/Rides/Cruise")
                            ->Instantiate(m_Driver.GetWorld(), {0, 0, pattern.m_Length}, Rot::Identity);
    // The sentinel is recognised by pointer, so a run of Cruise itself does not mistake its own
    // element for it.
    PatternElement* sentinel = after->GetComponent<Pattern>()->m_Elements.front();
    game.m_ElementQueue.m_Elements.push_back(sentinel);

    FSMManager& fsm = *FSMManager::Instance();
    // The phase changes once the queue is filled, so a player set off by the change finds the
    // pattern first.
    fsm.ChangePhase(GamePhase::GAME);
    Player& player = *Player::Instance();
    // At most 1800 frames. Running out leaves the phase at GAME with handedOn false, which tells a
    // stuck ride from a finished one.
    for (int frame = 0; frame < 60 * 30; ++frame) {
      if (fsm.CurrentPhase() != GamePhase::GAME || player.CurrentElement() == sentinel) break;
      Steer(player, miss);
      m_Driver.Step();
    }
    return {fsm.CurrentPhase(), player.CurrentElement() == sentinel};
  }

  // Leaves the stance alone while the player takes no input, or when the element names no target
  // for the foot.
  static void Steer(Player& player, bool miss) {
    auto* element = dynamic_cast<PatternElement*>(player.CurrentElement());
    float footX = 0.0f;
    if (!player.IsInputting() || !element || !element->BotFootTarget(player, miss, footX)) return;
    const float bodyX = player.GetTransform().Position().x;
    // The target is a world x, but the stance is an offset from the body in units of
    // c_RefScaleFactor, so the body's x is taken off before dividing.
    const float wanted = (footX - bodyX) / Player::c_RefScaleFactor;
    const float step = std::clamp((wanted - player.FootOffset()) * c_SteerGain, -c_MaxOffsetStep, c_MaxOffsetStep);
    PlayerTestAccess::FootOffset(player) =
        std::clamp(player.FootOffset() + step, player.m_FootOffsetRange.x, player.m_FootOffsetRange.y);
  }

  HeadlessDriver m_Driver{HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .loadBuildScenes = false}};
};

TEST_P(RidePatternsTest, TheBotsSteeringRidesItThrough) {
  const RideRun run = Play(GetParam(), false);
  // The phase alone would also hold for a ride that timed out; only together with handedOn does it
  // prove the pattern was ridden to its end.
  EXPECT_EQ(run.phase, GamePhase::GAME);
  EXPECT_TRUE(run.handedOn);
}

TEST_P(RidePatternsTest, SteeringToMissLosesAPatternThatCanBeLost) {
  auto pattern = Assets::Current().LoadTemplate(GetParam());
  // The whole template is searched as text, so a kind is found however deep its node lies. A
  // pattern with none of the three kinds has to survive even steering to miss.
  const std::string kinds = pattern->Root().dump();
  bool canBeLost = false;
  for (const char* kind : {"PatternElement_RideColliders", "PatternElement_RideObstacles", "PatternElement_JumpTiles"})
    canBeLost = canBeLost || kinds.find(kind) != std::string::npos;
  const RideRun run = Play(GetParam(), true);
  EXPECT_EQ(run.phase, canBeLost ? GamePhase::FAILURE : GamePhase::GAME);
}

// The file's stem becomes the test's name, and GoogleTest takes only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(Rides, RidePatternsTest, ::testing::ValuesIn(RidePatterns()),
                         [](const auto& infoIn) { return std::filesystem::path(infoIn.param).stem().string(); });

}  // namespace
