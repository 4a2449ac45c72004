// The straight lane with the real player: the jump onto the board, the ride
// without steering, the board and colour boundary that follow, the hand-over.

#include <gtest/gtest.h>

#include "ElementScene.h"
#include "elements/PatternElement_StraightLane.h"
#include "engine/ParticleSystem.h"
#include "engine/Render.h"
#include "presentation/ProgressiveColor.h"
#include "presentation/Speedlines.h"
#include "support/PlayerTestAccess.h"

namespace element_test {
namespace {

constexpr float c_BoardHeight = 0.5f;
constexpr float c_EndDistance = 20.0f;

// A lane whose path has one renderer with a colour boundary and one without,
// and one effect that waits for the landing.
Json LaneNode() {
  Json lane = {{"type", "PatternElement_StraightLane"},
               {"m_BoardHeight", c_BoardHeight},
               {"m_BoardTr", "Board"},
               {"m_PathRenderers", {"Path"}},
               {"m_PathTopRenderers", {"Top"}},
               {"m_EndDistance", c_EndDistance},
               {"m_Effects", {"Sparks"}}};
  Json top = RendererNode("Top", "tile");
  top["components"][0]["m_Materials"] = {"Materials/LaneTop"};
  top["components"].push_back({{"type", "ProgressiveColor"}});
  Json board = RendererNode("Board");
  board["position"] = {0.3, c_BoardHeight, 0};
  Json sparks = {{"name", "Sparks"}, {"components", {{{"type", "ParticleSystem"}, {"m_PlayOnAwake", false}}}}};
  return {{"name", "Lane"}, {"components", {lane}}, {"children", {RendererNode("Path"), top, board, sparks}}};
}

class StraightLaneTest : public ElementScene {
protected:
  PatternElement_StraightLane& MakeLane() {
    PatternElement_StraightLane* lane = Make<PatternElement_StraightLane>(LaneNode(), {0, 1, 8});
    EXPECT_NE(lane, nullptr);
    return *lane;
  }
  static float Boundary(PatternElement_StraightLane& lane) {
    return lane.m_PassedLook.m_ProgressiveColors[0]->m_Renderer->GetMaterial(0)->GetFloat(
        ProgressiveColor::c_ZPositionProperty);
  }
};

TEST_F(StraightLaneTest, SortsThePathRenderersByColourBoundary) {
  PatternElement_StraightLane& lane = MakeLane();
  ASSERT_EQ(lane.m_PassedLook.m_ProgressiveColors.size(), 1u);
  ASSERT_EQ(lane.m_PassedLook.m_NormalColors.size(), 1u);
  EXPECT_EQ(lane.m_PassedLook.m_NormalColors[0]->GetGameObject().Name(), "Path");
}

TEST_F(StraightLaneTest, CarriesThePlayerOnTheBoardWithoutSteeringAndHandsOn) {
  PatternElement_StraightLane& lane = MakeLane();
  PatternElement& next = QueueIdleElement({0, 0, 40});
  Transform& board = *lane.m_BoardTr;
  const Vector3 boardStart = board.Position();
  const Vector3 start = lane.GetTransform().Position() + Vec::Up * c_BoardHeight;

  ParticleSystem& sparks = *lane.m_Effects.at(0);
  PlayerTestAccess::IsInputting(player()) = true;  // as in play
  lane.Play(&player());
  EXPECT_FALSE(sparks.IsPlaying());
  ASSERT_TRUE(m_Driver.StepUntil([&] { return !player().IsInputting(); }, 120));
  EXPECT_EQ(player().GetTransform().Position(), start);
  EXPECT_TRUE(Speedlines::Instance()->IsPlaying());
  EXPECT_TRUE(sparks.IsPlaying());
  const float offset = player().FootOffset();
  bool boardFollowed = true;
  bool boundaryFollowed = true;
  ASSERT_TRUE(m_Driver.StepUntil(
      [&] {
        if (player().CurrentElement() == &next) return true;
        // The finger does nothing on the lane.
        player().OnMove(0.2f);
        const Vector3 at = board.Position();
        boardFollowed =
            boardFollowed && at.x == boardStart.x && at.y == boardStart.y && at.z == player().GetRightFootPos().z;
        boundaryFollowed = boundaryFollowed && Boundary(lane) == player().GetTransform().Position().z;
        return false;
      },
      240));

  EXPECT_EQ(player().FootOffset(), offset);
  EXPECT_TRUE(boardFollowed);
  EXPECT_TRUE(boundaryFollowed);
  // Ended at the lane's far end, the boundary one unit ahead, input back on.
  EXPECT_EQ(player().GetTransform().Position(), start + Vec::Forward * c_EndDistance);
  EXPECT_FLOAT_EQ(Boundary(lane), start.z + c_EndDistance + 1.0f);
  EXPECT_TRUE(player().IsInputting());
  EXPECT_EQ(Phase(), GamePhase::MAIN_MENU);
  // The speed lines and the effects run until the lane is left behind.
  EXPECT_TRUE(Speedlines::Instance()->IsPlaying());
  EXPECT_TRUE(sparks.IsPlaying());
  lane.Pass();
  EXPECT_FALSE(Speedlines::Instance()->IsPlaying());
  EXPECT_FALSE(sparks.IsPlaying());
}

}  // namespace
}  // namespace element_test
