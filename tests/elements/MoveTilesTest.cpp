// Moving tiles: the mirrored pair and its seeded draws, the back-and-forth
// legs and their turn, and the landing test that follows the tile.

#include <gtest/gtest.h>

#include "ElementScene.h"
#include "elements/JumpTile.h"
#include "elements/MoveTile.h"
#include "elements/MoveTiles.h"
#include "elements/PatternElement_JumpTiles.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "level/SeedManager.h"

namespace element_test {
namespace {

constexpr float c_LeftX = 0.5f;
constexpr float c_RightX = 2.5f;

// A row of two tiles with a MoveTiles; fields replace its authored fields.
Json MovingRowNode(Json fields = Json::object()) {
  Json move = {{"type", "MoveTiles"},          {"m_LeftTile", "Left"},
               {"m_RightTile", "Right"},       {"m_MoveCurve", {{0, 0, 1, 1}, {1, 1, 1, 1}}},
               {"m_MoveOffset", {0.25, 0.75}}, {"m_MoveDuration", {0.5, 1.5}}};
  move.update(fields);
  Json row = {{"type", "PatternElement_JumpTiles"}, {"m_Tiles", {"Left", "Right"}}};
  return {{"name", "Row"},
          {"components", {row, move}},
          {"children", {TileNode("Left", c_LeftX, ""), TileNode("Right", c_RightX, "")}}};
}

class MoveTilesTest : public ElementScene {
protected:
  // Steps that add up exactly, so that a leg can end on a frame.
  MoveTilesTest() : ElementScene(0.125) {}

  MoveTiles& MakeRow(Json fields = Json::object()) {
    MoveTiles* tiles = Make<MoveTiles>(MovingRowNode(std::move(fields)), {0, 0, 8});
    EXPECT_NE(tiles, nullptr);
    return *tiles;
  }
  static MoveTile& Move(JumpTile* tile) { return *tile->GetComponent<MoveTile>(); }
  static float X(JumpTile* tile) { return tile->GetTransform().Position().x; }
};

TEST_F(MoveTilesTest, GivesTheTilesMirroredLegsOfOneDrawnDurationAndOffset) {
  MoveTiles& tiles = MakeRow();
  MoveTile& left = Move(tiles.m_LeftTile);
  MoveTile& right = Move(tiles.m_RightTile);
  EXPECT_EQ(left.m_Duration, right.m_Duration);
  EXPECT_GE(left.m_Duration, 0.5f);
  EXPECT_LE(left.m_Duration, 1.5f);
  EXPECT_GE(left.m_To.x, 0.25f);
  EXPECT_LE(left.m_To.x, 0.75f);
  EXPECT_EQ(left.m_From, Vector3(0.0f));
  EXPECT_EQ(right.m_From, Vector3(0.0f));
  EXPECT_EQ(right.m_To, -left.m_To);

  // In step and in mirror image, frame after frame.
  for (int frame = 0; frame < 24; ++frame) {
    m_Driver.Step();
    EXPECT_NEAR(X(tiles.m_LeftTile) - c_LeftX, c_RightX - X(tiles.m_RightTile), 1e-5f) << "frame " << frame;
  }
}

TEST_F(MoveTilesTest, TheDrawsRepeatForTheSameLevelSeed) {
  auto draws = [&](int level) {
    SeedManager::Instance()->Init(level);
    MoveTiles& tiles = MakeRow();
    return std::pair{Move(tiles.m_LeftTile).m_Duration, Move(tiles.m_LeftTile).m_To.x};
  };
  const auto first = draws(7);
  EXPECT_EQ(draws(7), first);
  EXPECT_NE(draws(8), first);
}

TEST_F(MoveTilesTest, AnOffsetRangeOfZeroDoesNotMove) {
  MoveTiles& tiles = MakeRow({{"m_MoveOffset", {0, 0}}});
  m_Driver.StepSeconds(2.0);
  EXPECT_EQ(X(tiles.m_LeftTile), c_LeftX);
  EXPECT_EQ(X(tiles.m_RightTile), c_RightX);
}

TEST_F(MoveTilesTest, ALegTurnsOnTheFirstFramePastItsDurationNotTheOneReachingIt) {
  MoveTiles& tiles = MakeRow({{"m_MoveOffset", {0.5, 0.5}}, {"m_MoveDuration", {0.5, 0.5}}});
  MoveTile& left = Move(tiles.m_LeftTile);
  m_Driver.Step();  // first run: the leg begins now
  const float begun = left.m_Time;
  m_Driver.Step(4);  // t = 1 exactly: at the far end, still going forward
  EXPECT_FLOAT_EQ(X(tiles.m_LeftTile), c_LeftX + 0.5f);
  EXPECT_TRUE(left.m_GoForward);
  EXPECT_EQ(left.m_Time, begun);
  m_Driver.Step();  // t = 1.25: held at the end, then the turn
  EXPECT_FLOAT_EQ(X(tiles.m_LeftTile), c_LeftX + 0.5f);
  EXPECT_FALSE(left.m_GoForward);
  EXPECT_FLOAT_EQ(left.m_Time, Time::TimeSinceStart());
  m_Driver.Step(2);  // half-way back
  EXPECT_FLOAT_EQ(X(tiles.m_LeftTile), c_LeftX + 0.25f);
  EXPECT_FLOAT_EQ(X(tiles.m_RightTile), c_RightX - 0.25f);
}

TEST_F(MoveTilesTest, TheLandingTestAndTheBotFollowTheMovingTile) {
  MoveTiles& tiles = MakeRow({{"m_MoveOffset", {0.5, 0.5}}, {"m_MoveDuration", {1, 1}}});
  m_Driver.Step(1 + 8);  // the left tile has swung to its far end
  ASSERT_FLOAT_EQ(X(tiles.m_LeftTile), c_LeftX + 0.5f);
  EXPECT_FALSE(tiles.m_LeftTile->IsInside(c_LeftX - 0.5f));
  EXPECT_TRUE(tiles.m_LeftTile->IsInside(c_LeftX + 1.2f));
  // Half a leg ahead, the tile will be half-way back.
  MoveTile& left = Move(tiles.m_LeftTile);
  EXPECT_FLOAT_EQ(left.PositionAt(Time::TimeSinceStart() + 0.5f).x, c_LeftX + 0.25f);
  EXPECT_FLOAT_EQ(MoveTile::LandingX(*tiles.m_LeftTile, player(), player().GetTransform().Position().z),
                  X(tiles.m_LeftTile));
}

TEST_F(MoveTilesTest, ANonPositiveDurationRangeIsRefused) {
  for (Json range : {Json{0, 1}, Json{1, 0}, Json{-1, -1}}) {
    LogCapture log;
    EXPECT_EQ(Make<MoveTiles>(MovingRowNode({{"m_MoveDuration", range}}), {0, 0, 8}), nullptr) << range.dump();
    EXPECT_EQ(log.Lines().size(), 1u);
  }
}

}  // namespace
}  // namespace element_test
