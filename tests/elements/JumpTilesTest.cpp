// Jump-tile rows with the real player: the landing test, death and the
// second life, the bounce, the hand-over and the passed look.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "elements/Cutout.h"
#include "elements/JumpTile.h"
#include "elements/PatternElement_JumpTiles.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Template.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"
#include "level/GameManager.h"
#include "player/Player.h"
#include "support/PlayerTestAccess.h"

using namespace straddle;
using Json = nlohmann::json;

namespace {

// A tile with a body, an optional top face and an outline, 0.875 wide on each
// side, whose bounce curve holds full depth; fields replace authored fields.
// Object paths start at the row, which holds the tiles.
Json TileNode(const std::string& name, float x, Json fields = Json::object(), bool hasTop = true) {
  // Both the row's m_Tiles and these paths find objects by name, so the tiles of one row need
  // different names.
  Json tile = {{"type", "JumpTile"},
               {"m_Renderer", name + "/Body"},
               {"m_Cutout", name + "/Outline"},
               {"m_HalfWidth", 0.875},
               {"m_HasBounce", true},
               {"m_BounceHeightRange", {0.2, 0.6}},
               {"m_BounceDuration", 0.25},
               {"m_BounceCurve", {{0, 1}, {1, 1}}}};
  // A bare tile gets neither this path nor the Top child below, so its m_TopRenderer stays null
  // instead of naming an object that does not exist.
  if (hasTop) tile["m_TopRenderer"] = name + "/Top";
  // This runs after the defaults so that a test's value wins. A null in fields is stored as null
  // and does not bring the default back, which the authoring-error test relies on. Only the
  // JumpTile component is changed, not the outline.
  tile.update(fields);
  Json outline = {
      {"type", "Cutout"}, {"m_Renderer", name + "/Outline"}, {"m_Duration", 0.5}, {"m_Curve", {{0, 0}, {1, 1}}}};
  Json children = {{{"name", "Body"}, {"components", {{{"type", "Renderer"}, {"m_Mesh", "box"}}}}},
                   {{"name", "Outline"}, {"components", {{{"type", "Renderer"}, {"m_Mesh", "quad"}}, outline}}}};
  if (hasTop) children.push_back({{"name", "Top"}, {"components", {{{"type", "Renderer"}, {"m_Mesh", "tile"}}}}});
  // Only x is offset from the row, so a resting tile has exactly the row's height and depth.
  return {{"name", name}, {"position", {x, 0, 0}}, {"components", {tile}}, {"children", children}};
}

class JumpTilesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Past the tutorial, so the level is generated from the authored patterns.
    m_Driver.GetApp().Store().SetInt("Level", 3);
    m_Driver.GetWorld().RegisterScene("Tiles", [](World& world) {
      world.BeginCreation();
      for (const char* path : {"Framework/Managers", "Level/GameManager", "Player/Player"})
        Assets::Current().LoadTemplate(path)->Instantiate(world);
      world.EndCreation();
    });
    // A fatal failure in SetUp keeps the test body from running, so the tests can use player()
    // without checking the instance again.
    ASSERT_TRUE(m_Driver.LoadScene("Tiles"));
    ASSERT_NE(Player::Instance(), nullptr);
    // The rows under test are the level's only elements.
    GameManager::Instance()->m_ElementQueue.m_Elements.clear();
    // The queue is emptied before this first frame, so no generated element is waiting in it when
    // the frame runs.
    m_Driver.Step();
  }

  // A row at position whose tiles are tiles (TileNode entries).
  PatternElement_JumpTiles* MakeRow(Vector3 position, Json tiles) {
    // The paths keep the order of the nodes, so m_Tiles[i] is the i-th node passed in and tests
    // can pick tiles by index.
    Json paths = Json::array();
    for (const Json& tile : tiles) paths.push_back(tile["name"]);
    Json root = {{"name", "Row"},
                 {"components", {{{"type", "PatternElement_JumpTiles"}, {"m_Tiles", paths}}}},
                 {"children", tiles}};
    GameObject* row = Template("Test/Row", root).Instantiate(m_Driver.GetWorld(), position, Rot::Identity);
    // A refused tile or row makes Instantiate return null. That null is handed on so that the
    // authoring-error test can expect it.
    return row ? row->GetComponent<PatternElement_JumpTiles>() : nullptr;
  }
  // The default row stands at z = 8, which leaves z = 16 for the row that follows it.
  PatternElement_JumpTiles* MakeRow(Json tiles) { return MakeRow({0, 0, 8}, std::move(tiles)); }

  // The row has been played; its jump lands now with the right foot at footX.
  void Land(PatternElement_JumpTiles& row, float footX, float jumpHeight = 4.0f) {
    // The jump itself is skipped, so m_Player, which Play would have set, has to be set before
    // OnJumpEnded uses it. The landing is judged within this call: tests check the phase, the
    // sinking and the hand-over without stepping a frame.
    row.m_Player = &player();
    row.OnJumpEnded({footX, 0, row.GetTransform().Position().z}, jumpHeight);
  }

  Player& player() { return *Player::Instance(); }
  GamePhase Phase() { return FSMManager::Instance()->CurrentPhase(); }
  // This is the world height. For a row at y = 0 a resting tile reads 0 and a sunk one reads below
  // 0.
  static float TileY(PatternElement_JumpTiles& row, int index) {
    return row.m_Tiles[static_cast<size_t>(index)]->GetTransform().Position().y;
  }

  HeadlessDriver m_Driver{HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .loadBuildScenes = false}};
};

// --- The landing test ---

struct FootCase {
  // The name becomes part of the test's name, so it must be unique in the list and hold only
  // letters, digits and underscores.
  const char* name;
  float footX;  // the tile stands at x = 0, 0.875 wide on each side
  bool bigShoes;
  bool inside;
};

class TileHitTest : public JumpTilesTest, public ::testing::WithParamInterface<FootCase> {};

TEST_P(TileHitTest, JudgesTheFootAgainstHalfWidthPlusFootSize) {
  PlayerTestAccess::HasBigShoes(player()) = GetParam().bigShoes;
  PatternElement_JumpTiles* row = MakeRow({0, 0, 8}, Json::array({TileNode("Tile", 0.0f)}));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->m_Tiles[0]->IsInside(GetParam().footX), GetParam().inside);
}

// The reach of a normal foot is 0.875 + 0.001 = 0.876. The comparison is strict: a foot at the
// bound misses, while the next float below it still lands. It is written as a float sum because a
// rounded literal could shift the exact cases by one float.
constexpr float c_Bound = 0.875f + 0.001f;
// Big shoes replace 0.001 with 0.5, giving a reach of 1.375. A foot at 0.875 + 0.49 = 1.365 is
// therefore inside with them and a miss without them.
constexpr float c_BigBound = 0.875f + 0.5f;

INSTANTIATE_TEST_SUITE_P(
    Cases, TileHitTest,
    ::testing::Values(FootCase{"Centre", 0.0f, false, true}, FootCase{"OnTheEdge", 0.875f, false, true},
                      FootCase{"JustInsideTheTolerance", std::nextafter(c_Bound, 0.0f), false, true},
                      FootCase{"ExactlyAtTheBoundIsAMiss", c_Bound, false, false},
                      FootCase{"ExactlyAtTheBoundOnTheLeft", -c_Bound, false, false},
                      FootCase{"JustBeyond", 0.9f, false, false},
                      FootCase{"BigShoesReachFurther", 0.875f + 0.49f, true, true},
                      FootCase{"BigShoesExactlyAtTheirBound", c_BigBound, true, false},
                      FootCase{"SameFootWithoutBigShoes", 0.875f + 0.49f, false, false}),
    [](const auto& infoIn) { return std::string(infoIn.param.name); });

TEST_F(JumpTilesTest, TheFootSizeIsTheScenePlayersNotTheRows) {
  PatternElement_JumpTiles* row = MakeRow(Json::array({TileNode("Tile", 0.0f)}));
  row->m_Player = nullptr;  // never played: the scene's player still decides
  PlayerTestAccess::HasBigShoes(player()) = true;
  // The foot at 1.2 lies between the normal reach of 0.876 and the big shoes' 1.375, so it is
  // inside only if the scene player's shoes are read.
  EXPECT_TRUE(row->m_Tiles[0]->IsInside(1.2f));
}

// --- Landing on a row ---

TEST_F(JumpTilesTest, ALandingOnAnyTileBouncesTheWholeRowAndHandsOn) {
  PatternElement_JumpTiles* row = MakeRow(Json::array({TileNode("Left", -2.0f), TileNode("Right", 2.0f)}));
  PatternElement_JumpTiles* next = MakeRow({0, 0, 16}, Json::array({TileNode("Tile", 0.0f)}));
  // The next row must be queued before the landing, because the hand-over takes it from the queue
  // within the same call. The row landed on is not queued; it plays the part of the element
  // already taken.
  GameManager::Instance()->m_ElementQueue.m_Elements.push_back(next);

  // The foot is 0.5 from the right tile's centre and 4.5 from the left one's, so exactly one tile
  // is hit.
  Land(*row, 2.5f);

  // These tests never leave the main menu, so this phase simply means that the player has not
  // died.
  EXPECT_EQ(Phase(), GamePhase::MAIN_MENU);
  EXPECT_LT(TileY(*row, 0), 0.0f);  // the tile not landed on sinks too
  EXPECT_LT(TileY(*row, 1), 0.0f);
  EXPECT_EQ(player().CurrentElement(), next);
}

TEST_F(JumpTilesTest, AMissKillsThePlayerAndTheRowStops) {
  PatternElement_JumpTiles* row = MakeRow(Json::array({TileNode("Left", -2.0f), TileNode("Right", 2.0f)}));
  PatternElement_JumpTiles* next = MakeRow({0, 0, 16}, Json::array({TileNode("Tile", 0.0f)}));
  GameManager::Instance()->m_ElementQueue.m_Elements.push_back(next);

  // At 2.9 the foot is 0.9 from the right tile's centre, just past the reach of 0.876.
  Land(*row, 2.0f + 0.9f);

  EXPECT_EQ(Phase(), GamePhase::FAILURE);
  EXPECT_FLOAT_EQ(TileY(*row, 1), 0.0f);
  // Land does not make the row the current element, so a null here and the next row still in the
  // queue below both show that no hand-over took place.
  EXPECT_EQ(player().CurrentElement(), nullptr);
  EXPECT_EQ(GameManager::Instance()->m_ElementQueue.m_Elements.size(), 1u);
}

TEST_F(JumpTilesTest, AMissAbsorbedByASecondLifeGoesOnAsALanding) {
  PlayerTestAccess::HasExtraLife(player()) = true;
  PatternElement_JumpTiles* row = MakeRow(Json::array({TileNode("Tile", 0.0f)}));
  PatternElement_JumpTiles* next = MakeRow({0, 0, 16}, Json::array({TileNode("Tile", 0.0f)}));
  GameManager::Instance()->m_ElementQueue.m_Elements.push_back(next);

  // The foot is 3.0 from the only tile, a miss by far. The second life is spent on it, and the row
  // then bounces and hands on as if it had been hit.
  Land(*row, 3.0f);

  EXPECT_EQ(Phase(), GamePhase::MAIN_MENU);
  EXPECT_FALSE(PlayerTestAccess::HasExtraLife(player()));
  EXPECT_LT(TileY(*row, 0), 0.0f);
  EXPECT_EQ(player().CurrentElement(), next);
}

TEST_F(JumpTilesTest, ARowWithoutTilesAlwaysFails) {
  // A row with no tiles loads without an error. It just has nothing to land on, so even a foot at
  // its centre is a miss.
  PatternElement_JumpTiles* row = MakeRow(Json::array());
  ASSERT_NE(row, nullptr);
  Land(*row, 0.0f);
  EXPECT_EQ(Phase(), GamePhase::FAILURE);
}

TEST_F(JumpTilesTest, PlayJumpsOntoTheRowAndLandsWithTheRightFoot) {
  // The start stance puts the right foot 0.8 to the right of the body.
  PatternElement_JumpTiles* row = MakeRow({1, 0, 8}, Json::array({TileNode("Tile", 0.8f)}));
  PatternElement_JumpTiles* next = MakeRow({0, 0, 16}, Json::array({TileNode("Tile", 0.0f)}));
  GameManager::Instance()->m_ElementQueue.m_Elements.push_back(next);

  // The body jumps to the row's x = 1, which brings the right foot to 1.8, the centre of the tile
  // at 1 + 0.8. A test of the body's own x would also hit, as it is only 0.8 away.
  row->Play(&player());
  EXPECT_EQ(row->m_Player, &player());
  ASSERT_TRUE(m_Driver.StepUntil([&] { return player().CurrentElement() == next; }, 120));
  EXPECT_EQ(Phase(), GamePhase::MAIN_MENU);
  // This has to be checked right at the hand-over, as the tile is back at rest once its 0.25 s
  // bounce is over.
  EXPECT_LT(TileY(*row, 0), 0.0f);
}

TEST_F(JumpTilesTest, PlayWithAStanceThatMissesEndsTheRun) {
  // The tile spans 2.3 to 3.3 while the foot comes down at 0.8, 2.0 from its centre.
  PatternElement_JumpTiles* row = MakeRow({0, 0, 8}, Json::array({TileNode("Tile", 2.8f, {{"m_HalfWidth", 0.5}})}));
  row->Play(&player());
  ASSERT_TRUE(m_Driver.StepUntil([&] { return Phase() == GamePhase::FAILURE; }, 120));
}

// --- Bounce ---

struct BounceCase {
  float jumpHeight;
  float depth;  // m_BounceHeightRange is (0.2, 0.6)
};

class TileBounceTest : public JumpTilesTest, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(TileBounceTest, SinksByTheJumpsShareOfTheRangeAndComesBackExactly) {
  // The row is raised to 1.5 so that the test can tell sinking from the tile's own height apart
  // from sinking from zero.
  PatternElement_JumpTiles* row = MakeRow({0, 1.5f, 8}, Json::array({TileNode("Tile", 0.0f)}));
  Land(*row, 0.0f, GetParam().jumpHeight);
  // The curve holds 1: the first step already sits at full depth.
  EXPECT_NEAR(TileY(*row, 0), 1.5f - GetParam().depth, 1e-5f);
  EXPECT_FLOAT_EQ(row->m_Tiles[0]->GetTransform().Position().x, 0.0f);
  m_Driver.StepSeconds(0.5);
  // The curve still reads 1 at its end, so it cannot bring the tile up again; the start height is
  // restored when the bounce ends. The comparison is exact because a small leftover would add up
  // over repeated bounces.
  EXPECT_EQ(TileY(*row, 0), 1.5f);
}

// The depth runs from 0.2 at height 0 to 0.6 at height 8. Height 4 is half way, 0.2 + 0.5 * 0.4 =
// 0.4, and height 20 is held at the top of the range.
INSTANTIATE_TEST_SUITE_P(Heights, TileBounceTest,
                         ::testing::Values(BounceCase{0.0f, 0.2f}, BounceCase{4.0f, 0.4f}, BounceCase{8.0f, 0.6f},
                                           BounceCase{20.0f, 0.6f}));

TEST_F(JumpTilesTest, ATileWithoutBounceStaysPut) {
  PatternElement_JumpTiles* row = MakeRow(Json::array({TileNode("Tile", 0.0f, {{"m_HasBounce", false}})}));
  Land(*row, 0.0f);
  // The extra frame would show a bounce that only began to move the tile after the landing call.
  m_Driver.Step();
  EXPECT_EQ(TileY(*row, 0), 0.0f);
}

// --- The passed look ---

TEST_F(JumpTilesTest, PassingTheRowPlaysEveryTilesOutline) {
  PatternElement_JumpTiles* row = MakeRow(Json::array({TileNode("Left", -2.0f), TileNode("Right", 2.0f)}));
  for (JumpTile* tile : row->m_Tiles) EXPECT_FALSE(tile->m_Cutout->m_Renderer->IsEnabled());
  row->Pass();
  // One second is twice the outline's 0.5 s, so the animation has ended when it is checked.
  m_Driver.StepSeconds(1.0);
  for (JumpTile* tile : row->m_Tiles) {
    EXPECT_TRUE(tile->m_Cutout->m_Renderer->IsEnabled());
    // The outline's curve ends at 1, which leaves its colour at alpha 0. The renderer itself stays
    // enabled.
    EXPECT_FLOAT_EQ(tile->m_Cutout->m_Renderer->GetMaterial()->GetColor("_Color").a, 0.0f);
  }
}

TEST_F(JumpTilesTest, SetColorPaintsTheTilesOwnMaterialsAndSkipsAMissingTop) {
  PatternElement_JumpTiles* row =
      MakeRow(Json::array({TileNode("Full", -2.0f), TileNode("Bare", 2.0f, Json::object(), false)}));
  const Color albedo(0.1f, 0.2f, 0.3f, 1.0f);
  const Color emission(0.4f, 0.5f, 0.6f, 1.0f);
  for (JumpTile* tile : row->m_Tiles) {
    tile->SetColor(albedo, emission);
    // The Bare tile has no top renderer, so this call also checks that SetColorTop copes with a
    // null one.
    tile->SetColorTop(albedo, emission);
  }
  JumpTile& full = *row->m_Tiles[0];
  for (Renderer* renderer : {full.m_Renderer, full.m_TopRenderer}) {
    EXPECT_EQ(renderer->GetMaterial()->GetColor("_Color"), albedo);
    EXPECT_EQ(renderer->GetMaterial()->GetColor("_EmissionColor"), emission);
  }
  EXPECT_EQ(row->m_Tiles[1]->m_Renderer->GetMaterial()->GetColor("_EmissionColor"), emission);
  EXPECT_EQ(row->m_Tiles[1]->m_TopRenderer, nullptr);
}

TEST_F(JumpTilesTest, SetColorLeavesTheSharedMaterialAlone) {
  Json tile = TileNode("Tile", 0.0f);
  // This reaches into TileNode's layout: the first child is Body and its first component is the
  // Renderer. Reordering either there would put the material on the wrong node.
  tile["children"][0]["components"][0]["m_Materials"] = {"Materials/TileTop"};
  PatternElement_JumpTiles* row = MakeRow(Json::array({tile}));
  Renderer& body = *row->m_Tiles[0]->m_Renderer;
  // The authored colour is read before painting, so the later comparison would notice a write to
  // the shared material, which other renderers can use too.
  const Color authored = body.GetSharedMaterial(0)->GetColor("_Color");
  row->m_Tiles[0]->SetColor(Color(0, 0, 0, 1), Color(0, 0, 0, 1));
  EXPECT_EQ(body.GetSharedMaterial(0)->GetColor("_Color"), authored);
  EXPECT_EQ(body.GetMaterial()->GetColor("_Color"), Color(0, 0, 0, 1));
}

// --- Authoring errors ---

TEST_F(JumpTilesTest, ATileWithoutBodyOutlineOrBounceTimeIsRefused) {
  for (Json fields : {Json{{"m_Renderer", nullptr}}, Json{{"m_Cutout", nullptr}}, Json{{"m_BounceDuration", 0}}}) {
    // Each case gets its own capture, since the count below must cover this case's lines alone.
    LogCapture log;
    EXPECT_EQ(MakeRow(Json::array({TileNode("Tile", 0.0f, fields)})), nullptr) << fields.dump();
    // Exactly one line is expected: the fault is logged once, and the failing row adds no second
    // message. The dumped fields tell which case of the loop failed.
    EXPECT_EQ(log.Lines().size(), 1u) << fields.dump();
  }
}

}  // namespace
