// Tutorial tiles with the real player and level manager: the mark test, the
// marks' placement, and what a hit, a miss and the winning hit do to the tile
// and to the run.

#include <gtest/gtest.h>

#include "ElementScene.h"
#include "elements/Cutout.h"
#include "elements/PatternElement_TutoJumpTile.h"
#include "elements/TutoJumpTile.h"
#include "engine/Render.h"
#include "engine/Transform.h"
#include "support/PlayerTestAccess.h"

namespace element_test {
namespace {

// Adding or taking 0.5 from the mark at 2 gives 2.5 and 1.5 with no rounding, so the two boundary
// cases below land on the radius itself and not beside it.
constexpr float c_SignRadius = 0.5f;
const Color c_WinAlbedo(0.0f, 1.0f, 0.0f, 1.0f);
const Color c_WinEmission(0.0f, 0.5f, 0.0f, 1.0f);
const Color c_FailAlbedo(1.0f, 0.0f, 0.0f, 1.0f);
const Color c_FailEmission(0.5f, 0.0f, 0.0f, 1.0f);

// The authored tutorial tile, with a sign radius that is exact in binary.
Json TutoNode() {
  // Paths are written from the element's own object, so they start with the name given to the
  // child tile below. The four colours repeat the c_Win and c_Fail constants as JSON, and the two
  // sets have to be changed together.
  Json element = {{"type", "PatternElement_TutoJumpTile"},
                  {"m_TutoJumpTile", "Tile"},
                  {"m_CircleCutouts", {"Tile/LeftSign/Circle", "Tile/RightSign/Circle"}},
                  {"m_WinAlbedo", {0, 1, 0, 1}},
                  {"m_WinEmission", {0, 0.5, 0, 1}},
                  {"m_FailAlbedo", {1, 0, 0, 1}},
                  {"m_FailEmission", {0.5, 0, 0, 1}}};
  Json tile = {{"template", "Elements/TutoTile"},
               {"name", "Tile"},
               {"overrides", {{"TutoJumpTile", {{"m_SignRadius", c_SignRadius}}}}}};
  return {{"name", "Tuto"}, {"components", {element}}, {"children", {tile}}};
}

class TutoJumpTileTest : public ElementScene {
protected:
  // InitSigns is called by hand, which puts the marks at -offset and +offset about the tile's
  // centre. With the default of 2, a foot at x = 2 is a hit and one at x = 0.5 misses by 1.5.
  PatternElement_TutoJumpTile& MakeTuto(float offset = 2.0f) {
    PatternElement_TutoJumpTile* tuto = Make<PatternElement_TutoJumpTile>(TutoNode(), {0, 0, 9});
    EXPECT_NE(tuto, nullptr);
    tuto->InitSigns(offset);
    return *tuto;
  }
  // The tile has been played; its jump lands now with the right foot at footX.
  void Land(PatternElement_TutoJumpTile& tuto, float footX) {
    // The player's current element and the tile's player are set directly in place of a real jump,
    // so OnJumpEnded runs against known state. Both must be set before it is called. Queue any
    // next element before Land, since a landing may move the player on at once.
    PlayerTestAccess::CurrentElement(player()) = &tuto;
    tuto.m_Player = &player();
    tuto.OnJumpEnded({footX, 0, 9}, 3.0f);
  }
  static TutoJumpTile& Tile(PatternElement_TutoJumpTile& tuto) { return *tuto.m_TutoJumpTile; }
  static bool Outlined(PatternElement_TutoJumpTile& tuto) { return Tile(tuto).m_Cutout->m_Renderer->IsEnabled(); }
  // True only when every circle is shown, so a false result means at least one is hidden, not that
  // all are.
  static bool Circled(PatternElement_TutoJumpTile& tuto) {
    for (CircleCutout* circle : tuto.m_CircleCutouts)
      if (!circle->m_Renderer->IsEnabled()) return false;
    return true;
  }
  // The tile is drawn by two renderers, and both must carry the colours. Exact comparison works
  // because the components are 0, 0.5 or 1.
  static void ExpectPainted(PatternElement_TutoJumpTile& tuto, Color albedo, Color emission) {
    for (Renderer* renderer : {Tile(tuto).m_Renderer, Tile(tuto).m_TopRenderer}) {
      EXPECT_EQ(renderer->GetMaterial()->GetColor("_Color"), albedo);
      EXPECT_EQ(renderer->GetMaterial()->GetColor("_EmissionColor"), emission);
    }
  }
};

// --- The mark test ---

struct MarkCase {
  const char* name;
  float footX;  // the right mark stands at x = 2, on a tile 3.2 wide on each side
  bool bigShoes;
  bool inside;
};

class TutoMarkTest : public TutoJumpTileTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(TutoMarkTest, JudgesTheRightFootAgainstTheRightMarkAlone) {
  PlayerTestAccess::HasBigShoes(player()) = GetParam().bigShoes;
  PatternElement_TutoJumpTile& tuto = MakeTuto(2.0f);
  EXPECT_EQ(Tile(tuto).IsInside(GetParam().footX), GetParam().inside);
}

// The rule is a strict distance below 0.5 from x = 2. A foot at 2.49 is 0.49 away and counts,
// while 2.5 and 1.5 are exactly 0.5 away and miss. The foot at -2 stands on the left mark, 4 away
// from the right one, and misses too. At 2.7 the distance is 0.7, and big shoes do not stretch the
// radius to cover it.
INSTANTIATE_TEST_SUITE_P(Cases, TutoMarkTest,
                         ::testing::Values(MarkCase{"OnTheMark", 2.0f, false, true},
                                           MarkCase{"JustInside", 2.49f, false, true},
                                           MarkCase{"ExactlyTheRadiusOutsideIsAMiss", 2.5f, false, false},
                                           MarkCase{"ExactlyTheRadiusInsideIsAMiss", 1.5f, false, false},
                                           MarkCase{"OnTheTileButFarFromTheMark", 0.5f, false, false},
                                           MarkCase{"OnTheLeftMark", -2.0f, false, false},
                                           MarkCase{"BigShoesDoNotWidenIt", 2.7f, true, false}),
                         [](const auto& infoIn) { return std::string(infoIn.param.name); });

TEST_F(TutoJumpTileTest, InitSignsPlacesTheMarksApartAndCentredKeepingTheirHeight) {
  PatternElement_TutoJumpTile& tuto = MakeTuto(2.0f);
  TutoJumpTile& tile = Tile(tuto);
  const Vector3 left = tile.m_LeftSignTr->LocalPosition();
  const Vector3 right = tile.m_RightSignTr->LocalPosition();
  // The gap is twice the offset, and a sum of zero means the marks are mirrored about the tile's
  // centre.
  EXPECT_FLOAT_EQ(right.x - left.x, 4.0f);
  EXPECT_FLOAT_EQ(right.x + left.x, 0.0f);
  EXPECT_EQ(tile.m_Offset, 2.0f);
  // A second call replaces the first placement instead of adding to it: the mark ends at 0.9, not
  // 2.9. Only x may change, so y and z are compared with the values read before.
  tile.InitSigns(0.9f);
  EXPECT_FLOAT_EQ(tile.m_RightSignTr->LocalPosition().x, 0.9f);
  EXPECT_EQ(tile.m_RightSignTr->LocalPosition().y, right.y);
  EXPECT_EQ(tile.m_LeftSignTr->LocalPosition().z, left.z);
}

// --- Landings ---

TEST_F(TutoJumpTileTest, AHitPassesTheTileThenCirclesAndPaintsItInTheWinColours) {
  PatternElement_TutoJumpTile& tuto = MakeTuto();
  PatternElement& next = QueueIdleElement({0, 0, 18});
  Land(tuto, 2.0f);
  EXPECT_EQ(gameManager().m_TutoCounter.m_TutoPassedCount, 1);
  EXPECT_EQ(player().CurrentElement(), &next);
  EXPECT_TRUE(Outlined(tuto));
  EXPECT_TRUE(Circled(tuto));
  ExpectPainted(tuto, c_WinAlbedo, c_WinEmission);
  // Tutorial tiles never bounce.
  m_Driver.Step();
  EXPECT_EQ(Tile(tuto).GetTransform().Position().y, 0.0f);
}

TEST_F(TutoJumpTileTest, AMissResetsTheCountPaintsTheFailColoursAndGoesOnAlive) {
  // Starting from 2 makes the reset visible; from 0 a count left untouched would pass as well.
  gameManager().m_TutoCounter.m_TutoPassedCount = 2;
  PatternElement_TutoJumpTile& tuto = MakeTuto();
  PatternElement& next = QueueIdleElement({0, 0, 18});
  Land(tuto, 0.5f);
  // The phase has not moved, so a miss does not end the run, and the player still goes on to the
  // next element.
  EXPECT_EQ(Phase(), GamePhase::MAIN_MENU);
  EXPECT_EQ(gameManager().m_TutoCounter.m_TutoPassedCount, 0);
  EXPECT_EQ(player().CurrentElement(), &next);
  EXPECT_TRUE(Outlined(tuto));
  EXPECT_FALSE(Circled(tuto));
  ExpectPainted(tuto, c_FailAlbedo, c_FailEmission);
}

TEST_F(TutoJumpTileTest, TheWinningHitLeavesForTheEndOnTheNextTileWithoutPassing) {
  gameManager().m_IsTuto = true;
  // One short of the target, so this single hit is the one that wins.
  gameManager().m_TutoCounter.m_TutoPassedCount = gameManager().m_TutoCountToWin - 1;
  PatternElement_TutoJumpTile& tuto = MakeTuto();
  PatternElement& next = QueueIdleElement({0, 0, 18});
  // Taken after the next tile is queued, so the later count of one less means that this tile was
  // removed and none was added in its place.
  const size_t queued = gameManager().m_ElementQueue.m_Elements.size();

  Land(tuto, 2.0f);
  // Nothing appended, the next tile taken as the end, this tile still current.
  EXPECT_EQ(gameManager().m_ElementQueue.m_Elements.size(), queued - 1);
  EXPECT_EQ(PlayerTestAccess::EndPos(player()), next.GetTransform().Position());
  EXPECT_EQ(player().CurrentElement(), &tuto);
  // The outline marks a passed tile. The winning hit leaves it off, although the circles and the
  // win colours are shown as for any other hit.
  EXPECT_FALSE(Outlined(tuto));
  EXPECT_TRUE(Circled(tuto));
  ExpectPainted(tuto, c_WinAlbedo, c_WinEmission);
  ASSERT_TRUE(m_Driver.StepUntil([&] { return Phase() == GamePhase::SUCCESS; }, 120));
  // Compared exactly, so the player must finish on the end position itself and not merely close to
  // it.
  EXPECT_EQ(player().GetTransform().Position(), next.GetTransform().Position());
}

}  // namespace
}  // namespace element_test
