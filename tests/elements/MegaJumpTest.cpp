// Springs and the mega jump with the real player: the spring's strict width,
// the thrown jump with its full turn, the far landing, death and the second
// life, the platform animation and the passed look.

#include <gtest/gtest.h>

#include <cmath>

#include "ElementScene.h"
#include "elements/Cutout.h"
#include "elements/JumpTile.h"
#include "elements/PatternElement_MegaJump.h"
#include "elements/SpringTile.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "presentation/Speedlines.h"
#include "support/PlayerTestAccess.h"

namespace element_test {
namespace {

constexpr float c_SpringX = 1.5f;
constexpr float c_HalfWidth = 0.875f;
// With the element at z = 8 the far row stands at z = 32, short of the idle elements queued at z =
// 40.
constexpr float c_ThrowLength = 24.0f;

// A spring at c_SpringX whose platform rises by 1 and doubles in size when fired.
Json SpringNode(Json fields = Json::object()) {
  Json spring = {{"type", "SpringTile"},
                 {"m_PlatformTr", "Spring/Platform"},
                 {"m_Renderer", "Spring/Body"},
                 {"m_TopRenderer", "Spring/Platform/Top"},
                 {"m_BumpRenderer", "Spring/Platform/Bump"},
                 {"m_CircleCutout", "Spring/Circle"},
                 {"m_HalfWidth", c_HalfWidth},
                 {"m_AnimDuration", 0.25},
                 {"m_Curve", {{0, 0, 1, 1}, {1, 1, 1, 1}}},
                 {"m_PlatformPosTarget", {0, 1, 0}},
                 {"m_PlatformScaleTarget", {2, 2, 2}}};
  spring.update(fields);
  // Top and Bump are children of the platform, so they move and grow with it, while Body stays
  // where it is.
  Json platform = {{"name", "Platform"}, {"children", {RendererNode("Top", "tile"), RendererNode("Bump", "cylinder")}}};
  return {{"name", "Spring"},
          {"position", {c_SpringX, 0, 0}},
          {"components", {spring}},
          {"children", {RendererNode("Body"), platform, OutlineNode("Circle", "Spring/Circle", "CircleCutout")}}};
}

// A mega jump whose far row, c_ThrowLength ahead, has one tile at farX.
Json MegaJumpNode(Json spring = SpringNode(), float farX = c_SpringX) {
  Json element = {{"type", "PatternElement_MegaJump"},
                  {"m_SpringTile", "Spring"},
                  {"m_TargetTr", "Target"},
                  {"m_Tiles", {"Target/Far"}}};
  // The far tile hangs under the target and by default shares the spring's x, so a stance that
  // hits the spring also lands on the far row.
  Json target = {
      {"name", "Target"}, {"position", {0, 0, c_ThrowLength}}, {"children", {TileNode("Far", farX, "Target/")}}};
  return {{"name", "Mega"}, {"components", {element}}, {"children", {spring, target}}};
}

class MegaJumpTest : public ElementScene {
protected:
  // The result is returned by reference, so a failed load is recorded and then dereferenced. Tests
  // that expect a refused element call Make directly and compare with null.
  PatternElement_MegaJump& MakeMegaJump(Json root = MegaJumpNode()) {
    PatternElement_MegaJump* mega = Make<PatternElement_MegaJump>(root, {0, 0, 8});
    EXPECT_NE(mega, nullptr);
    return *mega;
  }
  static SpringTile& Spring(PatternElement_MegaJump& mega) { return *mega.m_SpringTile; }
  static JumpTile& Far(PatternElement_MegaJump& mega) { return *mega.m_Tiles[0]; }
  // The circle's renderer is off until the spring plays, which makes it the sign that the spring
  // has fired.
  static bool Fired(PatternElement_MegaJump& mega) { return Spring(mega).m_CircleCutout->m_Renderer->IsEnabled(); }
  static Vector3 FarLanding(PatternElement_MegaJump& mega, float footX) {
    return {footX, 0, mega.m_TargetTr->Position().z};
  }
};

// --- The spring's width ---

struct SpringFootCase {
  const char* name;
  float footX;
  bool bigShoes;
  bool inside;
};

class SpringHitTest : public MegaJumpTest, public ::testing::WithParamInterface<SpringFootCase> {};

TEST_P(SpringHitTest, JudgesTheFootAgainstTheHalfWidthAlone) {
  // The shoes are set only to show that they make no difference here, unlike on a jump tile.
  PlayerTestAccess::HasBigShoes(player()) = GetParam().bigShoes;
  PatternElement_MegaJump& mega = MakeMegaJump();
  EXPECT_EQ(Spring(mega).IsInside(GetParam().footX), GetParam().inside);
}

// The spring takes feet strictly between 0.625 and 2.375; both ends are misses.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpringHitTest,
    ::testing::Values(SpringFootCase{"Centre", c_SpringX, false, true},
                      SpringFootCase{"JustInside", std::nextafter(c_SpringX + c_HalfWidth, 0.0f), false, true},
                      SpringFootCase{"ExactlyAtTheHalfWidthIsAMiss", c_SpringX + c_HalfWidth, false, false},
                      SpringFootCase{"ExactlyAtTheHalfWidthOnTheLeft", c_SpringX - c_HalfWidth, false, false},
                      // A jump tile would take these two with its foot tolerances.
                      SpringFootCase{"NoSmallFootTolerance", c_SpringX + c_HalfWidth + 0.0005f, false, false},
                      SpringFootCase{"BigShoesDoNotWidenIt", c_SpringX + c_HalfWidth + 0.3f, true, false}),
    [](const auto& infoIn) { return std::string(infoIn.param.name); });

// --- The whole element ---

TEST_F(MegaJumpTest, TheSpringThrowsThePlayerWithAFullTurnToTheFarRow) {
  PatternElement_MegaJump& mega = MakeMegaJump();
  PatternElement& next = QueueIdleElement({0, 0, 40});
  SetStance(c_SpringX);
  Speedlines& speedlines = *Speedlines::Instance();

  mega.Play(&player());
  // Stepping stops in the frame the spring fires, so the flight that follows can be watched from
  // its start.
  ASSERT_TRUE(m_Driver.StepUntil([&] { return Fired(mega); }, 120));
  EXPECT_TRUE(speedlines.IsPlaying());
  // The half turn and the running lines can only be seen in flight, so the condition below notes
  // them at each step and the flags are checked after the landing.
  bool facedBack = false;
  bool linesRanThroughout = true;
  ASSERT_TRUE(m_Driver.StepUntil(
      [&] {
        // The hand-over is tested first because the lines have stopped by then; reading them in
        // that step would wrongly clear linesRanThroughout.
        if (player().CurrentElement() == &next) return true;
        // A full turn passes through facing straight back, where z is -1. The limit of -0.99
        // allows about 8 degrees either way, since a frame need not fall exactly on the half turn.
        facedBack = facedBack || player().GetTransform().Forward().z < -0.99f;
        linesRanThroughout = linesRanThroughout && speedlines.IsPlaying();
        return false;
      },
      240));

  EXPECT_EQ(Phase(), GamePhase::MAIN_MENU);
  EXPECT_TRUE(facedBack);
  EXPECT_TRUE(linesRanThroughout);
  EXPECT_FALSE(speedlines.IsPlaying());
  // Landed facing forward again, on the target, and the far row bounced.
  EXPECT_NEAR(player().GetTransform().Forward().z, 1.0f, 1e-4f);
  EXPECT_NEAR(player().GetTransform().Position().z, mega.m_TargetTr->Position().z, 1e-4f);
  EXPECT_LT(Far(mega).GetTransform().Position().y, 0.0f);
  // The spring keeps its fired pose; the far row is repainted only when passed.
  m_Driver.StepSeconds(0.5);
  // The platform's animation takes 0.25 s, so after half a second it would have gone back if it
  // were going to. It still stands at its target height of 1.
  EXPECT_NEAR(Spring(mega).m_PlatformTr->LocalPosition().y, 1.0f, 1e-4f);
  EXPECT_FALSE(Far(mega).m_Cutout->m_Renderer->IsEnabled());
}

TEST_F(MegaJumpTest, MissingTheSpringKillsAndNothingFires) {
  PatternElement_MegaJump& mega = MakeMegaJump();
  QueueIdleElement({0, 0, 40});
  // The foot is 0.875 + 0.2 = 1.075 from the spring's centre, outside its half width.
  SetStance(c_SpringX + c_HalfWidth + 0.2f);
  mega.Play(&player());
  ASSERT_TRUE(m_Driver.StepUntil([&] { return Phase() == GamePhase::FAILURE; }, 120));
  // The extra half second is longer than the spring's animation, so a spring that fired late would
  // show in the checks below.
  m_Driver.StepSeconds(0.5);
  EXPECT_FALSE(Fired(mega));
  EXPECT_EQ(Spring(mega).m_PlatformTr->LocalPosition(), Vector3(0.0f));
  EXPECT_FALSE(Speedlines::Instance()->IsPlaying());
}

TEST_F(MegaJumpTest, AMissedSpringAbsorbedByASecondLifeStillThrowsThePlayer) {
  PlayerTestAccess::HasExtraLife(player()) = true;
  PatternElement_MegaJump& mega = MakeMegaJump();
  PatternElement& next = QueueIdleElement({0, 0, 40});
  mega.m_Player = &player();
  // Play is skipped, so the landing is reported by hand with the foot 2.0 from the spring's
  // centre. The second life absorbs the miss, and the spring fires within this call.
  mega.OnJumpEnded({c_SpringX + 2.0f, 0, 8}, 3.0f);
  EXPECT_FALSE(PlayerTestAccess::HasExtraLife(player()));
  EXPECT_TRUE(Fired(mega));
  // The stance lands the far row; the grace period would hide a miss there too.
  SetStance(c_SpringX);
  ASSERT_TRUE(StepUntilHandedOn(next));
  EXPECT_EQ(player().CurrentElement(), &next);
}

// --- The far landing ---

struct FarCase {
  const char* name;
  float footX;  // the far tile stands at c_SpringX, c_HalfWidth on each side
  bool bigShoes;
  bool landed;
};

class FarLandingTest : public MegaJumpTest, public ::testing::WithParamInterface<FarCase> {};

TEST_P(FarLandingTest, IsJudgedAsOnAJumpTileRow) {
  PlayerTestAccess::HasBigShoes(player()) = GetParam().bigShoes;
  PatternElement_MegaJump& mega = MakeMegaJump();
  PatternElement& next = QueueIdleElement({0, 0, 40});
  mega.m_Player = &player();
  // The second landing is reported directly, so only the far row is judged and the spring plays no
  // part in the result.
  mega.OnMegaJumpEnded(FarLanding(mega, GetParam().footX), 6.0f);
  if (GetParam().landed) {
    EXPECT_EQ(Phase(), GamePhase::MAIN_MENU);
    EXPECT_EQ(player().CurrentElement(), &next);
    EXPECT_LT(Far(mega).GetTransform().Position().y, 0.0f);
  } else {
    EXPECT_EQ(Phase(), GamePhase::FAILURE);
    EXPECT_NE(player().CurrentElement(), &next);
    EXPECT_EQ(Far(mega).GetTransform().Position().y, 0.0f);
  }
}

// These are offsets the spring refuses in SpringHitTest. The far tile takes 0.0005 because a
// normal foot adds 0.001, and 0.3 only with big shoes, which add 0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, FarLandingTest,
    ::testing::Values(FarCase{"OnTheTile", c_SpringX, false, true},
                      FarCase{"WithinTheSmallFootTolerance", c_SpringX + c_HalfWidth + 0.0005f, false, true},
                      FarCase{"Beyond", c_SpringX + c_HalfWidth + 0.3f, false, false},
                      FarCase{"BigShoesWidenTheFarTiles", c_SpringX + c_HalfWidth + 0.3f, true, true}),
    [](const auto& infoIn) { return std::string(infoIn.param.name); });

TEST_F(MegaJumpTest, AFarMissAbsorbedByASecondLifeBouncesTheRowAndHandsOn) {
  PlayerTestAccess::HasExtraLife(player()) = true;
  PatternElement_MegaJump& mega = MakeMegaJump();
  PatternElement& next = QueueIdleElement({0, 0, 40});
  mega.m_Player = &player();
  // The foot is 3.5 from the far tile's centre. The second life absorbs the miss, and the row
  // bounces and hands on as after a hit.
  mega.OnMegaJumpEnded(FarLanding(mega, 5.0f), 6.0f);
  EXPECT_EQ(Phase(), GamePhase::MAIN_MENU);
  EXPECT_EQ(player().CurrentElement(), &next);
  EXPECT_LT(Far(mega).GetTransform().Position().y, 0.0f);
}

// --- The spring's animation and the passed look ---

TEST_F(MegaJumpTest, APlatformCurveEndingBelowOneStopsShortAndStaysThere) {
  // The flat curve holds the platform half way to its targets: height 0 to 1 gives 0.5, and scale
  // 1 to 2 gives 1.5.
  PatternElement_MegaJump& mega = MakeMegaJump(MegaJumpNode(SpringNode({{"m_Curve", {{0, 0.5}, {1, 0.5}}}})));
  Spring(mega).Play();
  // This is four times the animation's length, so a final jump to the full target would be
  // noticed.
  m_Driver.StepSeconds(1.0);
  EXPECT_NEAR(Spring(mega).m_PlatformTr->LocalPosition().y, 0.5f, 1e-5f);
  EXPECT_NEAR(Spring(mega).m_PlatformTr->LocalScale().x, 1.5f, 1e-5f);
}

TEST_F(MegaJumpTest, PassingRepaintsTheFarTilesAndLeavesTheSpringAlone) {
  PatternElement_MegaJump& mega = MakeMegaJump();
  mega.Pass();
  // The outline only has to have started, so one frame is enough and its end is not awaited.
  m_Driver.Step();
  EXPECT_TRUE(Far(mega).m_Cutout->m_Renderer->IsEnabled());
  EXPECT_FALSE(Fired(mega));
  EXPECT_EQ(Spring(mega).m_PlatformTr->LocalPosition(), Vector3(0.0f));
}

TEST_F(MegaJumpTest, SetColorsPaintTheSpringsOwnMaterials) {
  PatternElement_MegaJump& mega = MakeMegaJump();
  SpringTile& spring = Spring(mega);
  const Color albedo(0.1f, 0.2f, 0.3f, 1.0f);
  const Color emission(0.4f, 0.5f, 0.6f, 1.0f);
  spring.SetColor(albedo, emission);
  // The two colours are swapped for the top and one is used twice for the bump, so a setter that
  // mixed up its arguments or painted another part would fail a check below.
  spring.SetTopColor(emission, albedo);
  spring.SetBumpColor(albedo, albedo);
  EXPECT_EQ(spring.m_Renderer->GetMaterial()->GetColor("_EmissionColor"), emission);
  EXPECT_EQ(spring.m_TopRenderer->GetMaterial()->GetColor("_Color"), emission);
  EXPECT_EQ(spring.m_BumpRenderer->GetMaterial()->GetColor("_EmissionColor"), albedo);
}

// --- Authoring errors ---

TEST_F(MegaJumpTest, ASpringWithoutPlatformOrAnimationTimeIsRefused) {
  for (Json fields :
       {Json{{"m_PlatformTr", nullptr}}, Json{{"m_CircleCutout", nullptr}}, Json{{"m_AnimDuration", 0}}}) {
    LogCapture log;
    EXPECT_EQ(Make<PatternElement_MegaJump>(MegaJumpNode(SpringNode(fields)), {0, 0, 8}), nullptr) << fields.dump();
    // One line per case shows that the spring reports its fault once and the element around it
    // adds nothing.
    EXPECT_EQ(log.Lines().size(), 1u) << fields.dump();
  }
}

}  // namespace
}  // namespace element_test
