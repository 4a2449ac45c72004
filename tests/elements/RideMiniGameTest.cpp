// The end ride: obstacles from the level's seed, the multiplier of the step
// reached at the first unabsorbed touch, riding through, and the progress bar.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "elements/PatternElement_RideMiniGame.h"
#include "elements/RideTile.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Rigidbody.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/Widget.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"
#include "level/GameManager.h"
#include "player/Player.h"
#include "screens/EndMiniGameView.h"
#include "support/PlayerTestAccess.h"

using namespace straddle;
using Json = nlohmann::json;

namespace {

// Obstacle templates block |x| from 0.2 to 1.2 (ObstacleInner) or from 1.6
// to 3.2 (ObstacleOuter); a foot at x 1.4 clears both.
constexpr float c_ClearX = 1.4f;

// Land and RideTo let a test drive the ride by hand: Land sets the state a landing would leave,
// then each RideTo runs one frame of OnMove. A ride from Make stands at z 8, so its markers are at
// world z 18, 28, 38 and so on.
class RideMiniGameTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_Driver.GetApp().Store().SetInt("Level", 3);
    m_Driver.GetWorld().RegisterScene("End", [](World& world) {
      world.BeginCreation();
      for (const char* path : {"Framework/Managers", "Level/GameManager", "Player/Player", "Presentation/MainCamera",
                               "Presentation/Speedlines"})
        Assets::Current().LoadTemplate(path)->Instantiate(world);
      Json canvas = {{"name", "Canvas"},
                     {"components", {{{"type", "Canvas"}, {"m_ReferenceResolution", {1080, 1920}}}}},
                     {"children", {{{"template", "Screens/EndMiniGameView"}}}}};
      Template("Test/Canvas", canvas).Instantiate(world);
      world.EndCreation();
    });
    ASSERT_TRUE(m_Driver.LoadScene("End"));
    ASSERT_NE(EndMiniGameView::Instance(), nullptr);
    // With the queue empty, no authored element competes with the ride a test makes itself.
    GameManager::Instance()->m_ElementQueue.m_Elements.clear();
    m_Driver.Step();
  }

  // Step markers at local z 10, 20, ... with multipliers 2, 3, 5, ... and 9 for
  // the end.
  static Json Root(int steps, Json prefabs = {"Elements/ObstacleInner", "Elements/ObstacleOuter"}) {
    static const int c_Multipliers[] = {2, 3, 5, 7, 8};
    Json markers = Json::array(), paths = Json::array(), multipliers = Json::array();
    for (int i = 0; i < steps; ++i) {
      markers.push_back({{"name", "Step_" + std::to_string(i)}, {"position", {0, 0, 10 * (i + 1)}}});
      paths.push_back("Step_" + std::to_string(i));
      multipliers.push_back(c_Multipliers[i]);
    }
    markers.push_back({{"template", "Elements/RidePlatform"}, {"name", "LeftTile"}, {"position", {-0.8, -0.12, 0}}});
    markers.push_back({{"template", "Elements/RidePlatform"}, {"name", "RightTile"}, {"position", {0.8, -0.12, 0}}});
    // m_EndDistance lies 10 past the last marker: three steps give 40, so that ride runs from z 8
    // to z 48.
    return {{"name", "MiniGame"},
            {"components",
             {{{"type", "PatternElement_RideMiniGame"},
               {"m_LeftTile", "LeftTile"},
               {"m_RightTile", "RightTile"},
               {"m_StepTrs", paths},
               {"m_Multipliers", multipliers},
               {"m_FinalMultiplier", 9},
               {"m_ObstaclePrefabs", prefabs},
               {"m_AccelFactor", 1.5},
               {"m_EndDistance", 10 * steps + 10}}}},
            {"children", markers}};
  }

  PatternElement_RideMiniGame* Make(int steps = 3) {
    GameObject* object =
        Template("Test/MiniGame", Root(steps)).Instantiate(m_Driver.GetWorld(), {0, 0, 8}, Rot::Identity);
    return object ? object->GetComponent<PatternElement_RideMiniGame>() : nullptr;
  }

  // Landed: the ride frame runs next, from a foot at foot.
  void Land(PatternElement_RideMiniGame& ride, Vector3 foot) {
    ride.m_Player = &player();
    ride.m_StepIndex = 0;
    ride.m_ZRange = {8.0f, 8.0f + ride.m_EndDistance};
    // The next frame sweeps from this point to the new foot position, so tests set it to choose
    // what the sweep crosses.
    ride.m_LastFootPos = foot;
  }
  // One frame of the ride with the body and the right foot at z.
  void RideTo(PatternElement_RideMiniGame& ride, float x, float z) {
    player().GetTransform().SetPosition({0, 0, z});
    ride.OnMove({x, 0.12f, z});
  }

  Player& player() { return *Player::Instance(); }
  GamePhase Phase() { return FSMManager::Instance()->CurrentPhase(); }
  int EndMultiplier() { return GameManager::Instance()->GetEndMultiplier(); }
  EndMiniGameView& view() { return *EndMiniGameView::Instance(); }
  // A tile that has been let go is no longer kinematic, which stands for the fall here.
  static bool Fell(const PatternElement_RideMiniGame& ride) { return !ride.m_RightTile->m_Rigidbody->IsKinematic(); }

  HeadlessDriver m_Driver{HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .loadBuildScenes = false}};
};

// --- The corridor ---

TEST_F(RideMiniGameTest, ObstaclesAreDrawnFromTheSharedGeneratorOnePerMarker) {
  auto picks = [&](int seed) {
    // Seeded just before the ride is made, so each call starts from the same point in the random
    // sequence.
    Random::InitState(seed);
    PatternElement_RideMiniGame* ride = Make(5);
    std::string names;
    for (Transform* step : ride->m_StepTrs) {
      EXPECT_EQ(step->ChildCount(), 1);
      Transform& obstacle = *step->GetChild(0);
      EXPECT_EQ(obstacle.LocalPosition(), Vec::Zero);
      names += obstacle.GetGameObject().Name() + " ";
    }
    return names;
  };
  EXPECT_EQ(picks(7), picks(7));
  // Two empty strings would also be equal above, so this shows that obstacles were really named.
  EXPECT_NE(picks(7).find("Obstacle"), std::string::npos);
}

// --- The multiplier ---

TEST_F(RideMiniGameTest, TouchingAnObstacleBeforeTheSecondMarkerWinsWithTheFirstMultiplier) {
  PatternElement_RideMiniGame* ride = Make();
  Land(*ride, {c_ClearX, 0.12f, 8.0f});
  RideTo(*ride, c_ClearX, 14.0f);
  // The first obstacle stands at z 18; sweep into whichever side it blocks.
  const float blockedX = ride->m_StepTrs[0]->GetChild(0)->GetGameObject().Name() == "ObstacleInner" ? 0.7f : 2.0f;
  // Only x changes, so the sweep runs straight down the blocked lane from z 14 to 18.5.
  ride->m_LastFootPos.x = blockedX;
  RideTo(*ride, blockedX,
         18.5f);  // one frame jumps over it: the sweep still finds it
  EXPECT_EQ(Phase(), GamePhase::SUCCESS);
  // The second marker at 28 has not been passed, so the step is still 0 and gives the first
  // multiplier, 2.
  EXPECT_EQ(EndMultiplier(), 2);
  EXPECT_TRUE(Fell(*ride));
  // The frame of the hit does not advance the stored foot position: it stays at 14, not 18.5.
  EXPECT_FLOAT_EQ(ride->m_LastFootPos.z, 14.0f);
}

TEST_F(RideMiniGameTest, TheStepRisesByOnePerFrameAtMostAndStopsAtTheLastMarker) {
  PatternElement_RideMiniGame* ride = Make();
  Land(*ride, {c_ClearX, 0.12f, 8.0f});
  // Beyond every marker in one go, then frame after frame.
  ride->m_LastFootPos.z = 60.0f;  // the sweep is not under test here
  // At z 60 all three markers are behind, yet the first frame gives 1 and the second 2; the index
  // then stays at 2, the last marker.
  for (int expected : {1, 2, 2, 2}) {
    ride->m_LastFootPos = {c_ClearX, 0.12f, 60.0f};
    RideTo(*ride, c_ClearX, 60.0f);
    EXPECT_EQ(ride->m_StepIndex, expected);
  }
  // Exactly at a marker's z is not past it.
  PatternElement_RideMiniGame* other = Make();
  // 28 is the second marker's world z, 8 + 20. Having passed the first marker at 18 does not raise
  // the step, because the step starts at 0.
  Land(*other, {c_ClearX, 0.12f, 28.0f});
  RideTo(*other, c_ClearX, 28.0f);
  EXPECT_EQ(other->m_StepIndex, 0);
}

TEST_F(RideMiniGameTest, WithOneMarkerTheStepStaysTheFirst) {
  PatternElement_RideMiniGame* ride = Make(1);
  Land(*ride, {c_ClearX, 0.12f, 30.0f});
  for (int i = 0; i < 3; ++i) RideTo(*ride, c_ClearX, 30.0f);
  EXPECT_EQ(ride->m_StepIndex, 0);
}

TEST_F(RideMiniGameTest, AnAbsorbedHitRidesOnAndTheLaterTouchCounts) {
  PatternElement_RideMiniGame* ride = Make();
  PlayerTestAccess::HasExtraLife(player()) = true;
  Land(*ride, {0.7f, 0.12f, 17.0f});
  // Inside whichever obstacle stands at 18, with both sides blocked in turn.
  for (float x : {0.7f, 2.0f}) {
    // 0.7 lies in the inner obstacle's range and 2.0 in the outer's, so exactly one of the two
    // frames hits, whichever obstacle was drawn.
    ride->m_LastFootPos = {x, 0.12f, 17.9f};
    RideTo(*ride, x, 18.1f);
  }
  EXPECT_EQ(Phase(), GamePhase::MAIN_MENU);
  EXPECT_FALSE(Fell(*ride));
  // The tile has followed the foot to the last x, so the absorbed hit did not stop the ride.
  EXPECT_FLOAT_EQ(ride->m_RightTile->GetTransform().Position().x, 2.0f);
  EXPECT_NE(view().m_CursorTr->AnchoredPosition().x, view().m_BorderSize - view().m_BarSize * 0.5f);

  // Past the grace period, at the third step.
  m_Driver.StepSeconds(2.0);
  // 29 and 39 are past the markers at 28 and 38, so these two frames raise the step to 1 and then
  // 2. The half-unit sweeps in the free lane touch nothing.
  for (float z : {29.0f, 39.0f}) {
    ride->m_LastFootPos = {c_ClearX, 0.12f, z - 0.5f};
    RideTo(*ride, c_ClearX, z);
  }
  ASSERT_EQ(ride->m_StepIndex, 2);
  for (float x : {0.7f, 2.0f}) {
    // The first frame may already have ended the ride, and a further one would then run on a
    // finished ride.
    if (Phase() != GamePhase::MAIN_MENU) break;
    ride->m_LastFootPos = {x, 0.12f, 37.9f};
    RideTo(*ride, x, 38.1f);
  }
  EXPECT_EQ(Phase(), GamePhase::SUCCESS);
  EXPECT_EQ(EndMultiplier(), 5);
}

TEST_F(RideMiniGameTest, RidingThroughGivesTheFinalMultiplierAndTheFinalZone) {
  PatternElement_RideMiniGame* ride = Make();
  // Divided by the reference scale so that the foot ends up at x 1.4, clear of both obstacle
  // kinds.
  PlayerTestAccess::FootOffset(player()) = c_ClearX / Player::c_RefScaleFactor;
  ride->Play(&player());
  ASSERT_TRUE(m_Driver.StepUntil([&] { return view().IsVisible(); }, 120));
  ASSERT_TRUE(m_Driver.StepUntil([&] { return EndMultiplier() == 9; }, 600));
  // Unlike a touch, reaching the end sets the multiplier without changing the phase.
  EXPECT_EQ(Phase(), GamePhase::MAIN_MENU);
  EXPECT_EQ(ride->m_StepIndex, 2);
  m_Driver.StepSeconds(0.5);
  // The centre of the final zone: half the bar to its right end, less the border and half the
  // zone.
  EXPECT_FLOAT_EQ(view().m_CursorTr->AnchoredPosition().x,
                  view().m_BarSize * 0.5f - view().m_FinalZoneSize * 0.5f - view().m_BorderSize);
  m_Driver.StepSeconds(view().m_MoveDuration);
  EXPECT_FLOAT_EQ(view().m_BarTr->AnchoredPosition().y, view().m_FinishY);
}

TEST_F(RideMiniGameTest, ThePercentShownIsClampedBeyondTheRidesEnd) {
  PatternElement_RideMiniGame* ride = Make();
  EndMiniGameView& screen = view();
  // Full progress stops at the near edge of the final zone, so a clamped cursor does not enter it.
  const float full = screen.m_BarSize * 0.5f - screen.m_BorderSize - screen.m_FinalZoneSize;
  Land(*ride, {c_ClearX, 0.12f, 60.0f});
  RideTo(*ride, c_ClearX, 60.0f);
  EXPECT_FLOAT_EQ(screen.m_CursorTr->AnchoredPosition().x, full);
  // The ride starts at z 8, so z 0 would be negative progress without the clamp.
  Land(*ride, {c_ClearX, 0.12f, 0.0f});
  RideTo(*ride, c_ClearX, 0.0f);
  EXPECT_FLOAT_EQ(screen.m_CursorTr->AnchoredPosition().x, screen.m_BorderSize - screen.m_BarSize * 0.5f);
}

// --- The bot ---

TEST_F(RideMiniGameTest, TheBotSteersClearOrWithMissIntoTheNextObstacle) {
  PatternElement_RideMiniGame* ride = Make();
  player().GetTransform().SetPosition({0, 0, 16});
  float x = 0.0f;
  ASSERT_TRUE(ride->BotFootTarget(player(), false, x));
  const bool inner = ride->m_StepTrs[0]->GetChild(0)->GetGameObject().Name() == "ObstacleInner";
  // The bot must keep more than 0.1 from the blocked range: above 1.3 for the inner obstacle,
  // below 1.5 for the outer.
  EXPECT_TRUE(inner ? x > 1.2f + 0.1f : x < 1.6f - 0.1f) << x;
  ASSERT_TRUE(ride->BotFootTarget(player(), true, x));
  // A deliberate miss aims at the middle of the blocked range: (0.2 + 1.2) / 2 = 0.7 and (1.6 +
  // 3.2) / 2 = 2.4.
  EXPECT_FLOAT_EQ(x, inner ? 0.7f : 2.4f);
}

// --- Authoring errors ---

TEST_F(RideMiniGameTest, TooFewMultipliersOrNoObstaclesAreRefused) {
  Json fewer = Root(3);
  fewer["components"][0]["m_Multipliers"] = {2, 3};
  Json none = Root(3, Json::array());
  for (const Json& root : {fewer, none}) {
    // A new capture for each root, so each refusal must log exactly one line of its own.
    LogCapture log;
    EXPECT_EQ(Template("Test/MiniGame", root).Instantiate(m_Driver.GetWorld()), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
  }
}

}  // namespace
