// The ride kinds with the real player: platforms under the feet, the rail
// and obstacle tests with death and the second life, the colour boundary,
// the ramp's boost, and whole generated levels of rides steered as the bot
// steers them.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "elements/PatternElement_Ride.h"
#include "elements/PatternElement_RideColliders.h"
#include "elements/PatternElement_RideObstacles.h"
#include "elements/PatternElement_RideRamp.h"
#include "elements/RideTile.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Rigidbody.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"
#include "level/GameManager.h"
#include "player/Player.h"
#include "presentation/MainCamera.h"
#include "presentation/ProgressiveColor.h"
#include "presentation/Speedlines.h"
#include "support/PlayerTestAccess.h"

using namespace straddle;
using Json = nlohmann::json;

namespace {

// Rails are looked for on this layer and obstacles on the next. A box on the wrong one is ignored,
// which AnObstacleOnAnotherLayerIsNoObstacle relies on.
constexpr int c_RideLayer = 8;
constexpr int c_ObstacleLayer = 9;

// A box collider centred at pos with edge lengths size on layer.
Json BoxNode(const std::string& name, Vector3 pos, Vector3 size, int layer) {
  // The position is local to the ride, so tests that think in world coordinates first subtract the
  // ride's own position.
  return {{"name", name},
          {"layer", layer},
          {"position", {pos.x, pos.y, pos.z}},
          {"components", {{{"type", "BoxCollider"}, {"m_Size", {size.x, size.y, size.z}}}}}};
}

// The -0.12 comes back as the platform's m_BaseY and is added to the foot's height: a foot at y
// 2.12 holds its platform at 2.0.
Json PlatformNode(const std::string& name, float x) {
  return {{"template", "Elements/RidePlatform"}, {"name", name}, {"position", {x, -0.12, 0}}};
}

// A track renderer, with a colour boundary or without.
Json TrackNode(const std::string& name, bool progressive) {
  Json components = {{{"type", "Renderer"}, {"m_Mesh", "box"}, {"m_Materials", {"Materials/RideTrackTop"}}}};
  if (progressive) components.push_back({{"type", "ProgressiveColor"}});
  return {{"name", name}, {"components", components}};
}

class RidesTest : public ::testing::Test {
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
    // The queue is emptied before the first frame runs, so each test decides alone which elements
    // the player meets.
    GameManager::Instance()->m_ElementQueue.m_Elements.clear();
    m_Driver.Step();
  }

  // A ride element of kind at position with platforms, two track pieces
  // (the first with a colour boundary) and childrenIn.
  template <class T>
  T* MakeRide(const char* kind, Vector3 position, Json childrenIn = Json::array(), float endDistance = 12.0f) {
    // The component refers to these nodes by name, so the names here and in the fields below have
    // to agree.
    Json children = {PlatformNode("LeftTile", -0.8f), PlatformNode("RightTile", 0.8f), TrackNode("Top", true),
                     TrackNode("Body", false)};
    for (Json& child : childrenIn) children.push_back(child);
    Json root = {{"name", "Ride"},
                 {"components",
                  {{{"type", kind},
                    {"m_LeftTile", "LeftTile"},
                    {"m_RightTile", "RightTile"},
                    {"m_Renderers", {"Body"}},
                    {"m_TopRenderers", {"Top"}},
                    {"m_EndDistance", endDistance}}}},
                 {"children", children}};
    GameObject* object = Template("Test/Ride", root).Instantiate(m_Driver.GetWorld(), position, Rot::Identity);
    // A refused template gives a null object, which is passed on as a null ride for the caller to
    // assert on.
    return object ? object->GetComponent<T>() : nullptr;
  }

  // The ride has been landed on; its ride frame sees the right foot at foot.
  template <class T>
  void Ride(T& ride, Vector3 foot) {
    // The player is set by hand because OnMove is called here without a preceding Play.
    ride.m_Player = &player();
    ride.OnMove(foot);
  }

  Player& player() { return *Player::Instance(); }
  GamePhase Phase() { return FSMManager::Instance()->CurrentPhase(); }
  // True only when both platforms have been released to physics; one falling alone does not count.
  static bool Fell(const PatternElement_Ride& ride) {
    return !ride.m_LeftTile->m_Rigidbody->IsKinematic() && !ride.m_RightTile->m_Rigidbody->IsKinematic();
  }
  static Vector3 At(const RideTile* tile) { return tile->GetTransform().Position(); }

  HeadlessDriver m_Driver{HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .loadBuildScenes = false}};
};

// Compares by the length of the difference, so one tolerance covers all three axes, and prints the
// actual point on failure.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(glm::length(actual - expected), 0.0f, 1e-4f) << actual.x << ", " << actual.y << ", " << actual.z;
}

// --- Platforms ---

TEST_F(RidesTest, PlatformsAreKinematicFromCreationAndFollowTheFootMirrored) {
  auto* ride = MakeRide<PatternElement_Ride>("PatternElement_Ride", {0, 2, 8});
  ASSERT_NE(ride, nullptr);
  EXPECT_TRUE(ride->m_LeftTile->m_Rigidbody->IsKinematic());
  EXPECT_FLOAT_EQ(ride->m_LeftTile->m_BaseY, -0.12f);

  // While jumping only x follows.
  ride->OnJump({1.5f, 7.0f, 3.0f}, 4.0f);
  // The foot's y of 7 and z of 3 are ignored: the platforms stay at the ride's height plus their
  // base, 1.88, and at z 8.
  ExpectNear(At(ride->m_LeftTile), {-1.5f, 2.0f - 0.12f, 8.0f});
  ExpectNear(At(ride->m_RightTile), {1.5f, 2.0f - 0.12f, 8.0f});

  // Once ridden, y and z follow as well: 2.12 less 0.12 gives 2.0, and z becomes the foot's 10.
  Ride(*ride, {1.2f, 2.12f, 10.0f});
  ExpectNear(At(ride->m_LeftTile), {-1.2f, 2.0f, 10.0f});
  ExpectNear(At(ride->m_RightTile), {1.2f, 2.0f, 10.0f});

  // With the foot on the centre line the mirrored platforms meet at x 0.
  Ride(*ride, {0.0f, 2.12f, 11.0f});
  EXPECT_FLOAT_EQ(At(ride->m_LeftTile).x, 0.0f);
  EXPECT_FLOAT_EQ(At(ride->m_RightTile).x, 0.0f);
}

TEST_F(RidesTest, APlatformThatDiesFalls) {
  auto* ride = MakeRide<PatternElement_Ride>("PatternElement_Ride", {0, 2, 8});
  const float y = At(ride->m_RightTile).y;
  ride->m_RightTile->Die();
  // The fall is physics, so it takes frames to show; the other platform has to stay kinematic
  // throughout.
  m_Driver.StepSeconds(0.5);
  EXPECT_FALSE(ride->m_RightTile->m_Rigidbody->IsKinematic());
  EXPECT_LT(At(ride->m_RightTile).y, y - 0.5f);
  EXPECT_TRUE(ride->m_LeftTile->m_Rigidbody->IsKinematic());
}

// --- The colour boundary ---

TEST_F(RidesTest, TheBoundaryFollowsThePlayersBodyAndEndsOneUnitAhead) {
  auto* ride = MakeRide<PatternElement_Ride>("PatternElement_Ride", {0, 0, 8});
  ASSERT_EQ(ride->m_PassedLook.m_ProgressiveColors.size(), 1u);
  ASSERT_EQ(ride->m_PassedLook.m_NormalColors.size(), 1u);
  EXPECT_EQ(ride->m_PassedLook.m_NormalColors[0]->GetGameObject().Name(), "Body");
  // This is the renderer's own material, held by reference, so the later reads see each move of
  // the boundary.
  Material& top = *ride->m_PassedLook.m_ProgressiveColors[0]->m_Materials[0];

  player().GetTransform().SetPosition({0, 0, 11});
  Ride(*ride, {1.0f, 0.12f, 12.5f});  // the foot's z is not what counts
  EXPECT_FLOAT_EQ(top.GetFloat("_ZPosition"), 11.0f);

  // The end puts the boundary at the body's z of 11 plus one, 12; the foot's z of 20 has no part
  // in it.
  ride->OnMoveEnded({1.0f, 0.12f, 20.0f});
  EXPECT_FLOAT_EQ(top.GetFloat("_ZPosition"), 12.0f);
  // Only the renderer's own copy moves.
  EXPECT_FALSE(ride->m_PassedLook.m_ProgressiveColors[0]->m_Renderer->GetSharedMaterial(0)->HasProperty("_ZPosition"));
}

TEST_F(RidesTest, APlainRideCarriesThePlayerThroughAndHandsOn) {
  auto* ride = MakeRide<PatternElement_Ride>("PatternElement_Ride", {0, 0, 8});
  auto* next = MakeRide<PatternElement_Ride>("PatternElement_Ride", {0, 0, 30});
  // Only the following ride is queued. The first is made current by hand and played directly.
  GameManager::Instance()->m_ElementQueue.m_Elements.push_back(next);
  Speedlines& lines = *Speedlines::Instance();

  PlayerTestAccess::CurrentElement(player()) = ride;  // as the player's GoToNextElement leaves it
  ride->Play(&player());
  // The ride starts at z 8 and ends at 20, so z 12 lies well inside it, after the landing.
  ASSERT_TRUE(m_Driver.StepUntil([&] { return player().GetTransform().Position().z > 12.0f; }, 300));
  EXPECT_TRUE(lines.IsPlaying());
  EXPECT_TRUE(player().IsInputting());
  EXPECT_FLOAT_EQ(At(ride->m_RightTile).x, player().GetRightFootPos().x);
  EXPECT_FLOAT_EQ(At(ride->m_LeftTile).x, -player().GetRightFootPos().x);

  ASSERT_TRUE(m_Driver.StepUntil([&] { return player().CurrentElement() == next; }, 300));
  // The ride ended at its length, the boundary one unit further.
  EXPECT_FLOAT_EQ(ride->m_PassedLook.m_ProgressiveColors[0]->m_Materials[0]->GetFloat("_ZPosition"),
                  8.0f + 12.0f + 1.0f);
  EXPECT_FALSE(Fell(*ride));
  // No test in this fixture enters GAME, so a phase still at MAIN_MENU means that nothing killed
  // the player.
  EXPECT_EQ(Phase(), GamePhase::MAIN_MENU);
  // Passed, and the next ride turns them back on at its landing.
  EXPECT_FALSE(lines.IsPlaying());
}

// --- The rail test ---

struct RailCase {
  const char* name;
  Vector3 railCentre;  // relative to the right foot
  Vector3 railSize;
  bool bigShoes;
  bool found;
};

// Each case places one rail relative to the foot and states whether it is found; a rail that is
// not found costs the life.
class RailTest : public RidesTest, public ::testing::WithParamInterface<RailCase> {};

TEST_P(RailTest, FindsARailOnlyBetweenOneAboveAndFourBelowTheFoot) {
  const Vector3 foot{1.5f, 0.12f, 10.0f};
  const RailCase& c = GetParam();
  // The ride stands at z 8 and the foot at z 10, so a rail centred on the foot gets the local z 2.
  auto* ride = MakeRide<PatternElement_RideColliders>(
      "PatternElement_RideColliders", {0, 0, 8},
      Json::array({BoxNode("Rail", foot - Vector3(0, 0, 8) + c.railCentre, c.railSize, c_RideLayer)}));
  ASSERT_NE(ride, nullptr);
  // The shoes have to be set before the ride frame, since that frame makes the test for the rail.
  PlayerTestAccess::HasBigShoes(player()) = c.bigShoes;
  Ride(*ride, foot);
  EXPECT_EQ(Phase(), c.found ? GamePhase::MAIN_MENU : GamePhase::FAILURE);
  EXPECT_EQ(Fell(*ride), !c.found);
  // Lost: no ride frame, the platforms stay where they were.
  EXPECT_EQ(At(ride->m_RightTile).x == foot.x, c.found);
}

// A rail 0.2 thick and 0.4 wide, 4 long along z.
constexpr Vector3 c_Rail{0.4f, 0.2f, 4.0f};

// The rail's half sizes are 0.2, 0.1 and 2, and the centres are chosen to put an edge just beside
// a limit. A centre at -4.09 has its top at -3.99 and is found; one at -4.2 has it at -4.1 and is
// not. At 1.11 the bottom is 1.01, above the start. Aside, 0.25 leaves a gap of 0.05, enough to
// miss without big shoes, while with them gaps of 0.49 and 0.51 enclose the half unit. Passed by
// 2.1, the rail ends 0.1 behind the foot.
INSTANTIATE_TEST_SUITE_P(
    Cases, RailTest,
    ::testing::Values(RailCase{"RightUnder", {0, -0.5f, 0}, c_Rail, false, true},
                      RailCase{"TopJustAboveFourBelow", {0, -3.99f + 0.1f - 0.2f, 0}, c_Rail, false, true},
                      RailCase{"TopAtFourPointOneBelow", {0, -4.1f - 0.1f, 0}, c_Rail, false, false},
                      RailCase{"AroundTheCastStart", {0, 1.0f, 0}, c_Rail, false, true},
                      RailCase{"BottomJustAboveTheCastStart", {0, 1.0f + 0.11f, 0}, c_Rail, false, false},
                      RailCase{"BesideTheFoot", {0.25f, -0.5f, 0}, c_Rail, false, false},
                      RailCase{"BigShoesReachHalfAUnitAside", {0.2f + 0.49f, -0.5f, 0}, c_Rail, true, true},
                      RailCase{"BigShoesNotBeyond", {0.2f + 0.51f, -0.5f, 0}, c_Rail, true, false},
                      RailCase{"AlreadyPassed", {0, -0.5f, -2.1f}, c_Rail, false, false}),
    [](const auto& infoIn) { return std::string(infoIn.param.name); });

// The ride has no rail at all, so every ride frame would be lost without the second life.
TEST_F(RidesTest, ALostRailAbsorbedByASecondLifeKeepsThePlatformsUnderTheFeet) {
  auto* ride = MakeRide<PatternElement_RideColliders>("PatternElement_RideColliders", {0, 0, 8});
  PlayerTestAccess::HasExtraLife(player()) = true;
  Ride(*ride, {1.5f, 0.12f, 10.0f});
  EXPECT_EQ(Phase(), GamePhase::MAIN_MENU);
  // The life is spent by the first lost frame, so the frame at z 10.5 further down survives on the
  // grace period alone.
  EXPECT_FALSE(PlayerTestAccess::HasExtraLife(player()));
  EXPECT_FALSE(Fell(*ride));
  EXPECT_FLOAT_EQ(At(ride->m_RightTile).x, 1.5f);
  // The grace period keeps absorbing the frames without rails.
  m_Driver.Step();
  Ride(*ride, {1.5f, 0.12f, 10.5f});
  EXPECT_EQ(Phase(), GamePhase::MAIN_MENU);
  // An absorbed loss still runs the rest of the ride frame, so the platform has moved on with the
  // foot.
  EXPECT_FLOAT_EQ(At(ride->m_RightTile).z, 10.5f);
}

// --- The obstacle test ---

struct ObstacleCase {
  const char* name;
  float gap;  // from the foot to the obstacle's side
  bool kills;
};

// The gap is measured sideways; in y and z the cube is centred on the foot, so x alone decides.
class ObstacleTest : public RidesTest, public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(ObstacleTest, AFootWithinATenthOfAnObstacleKills) {
  const Vector3 foot{1.5f, 0.12f, 10.0f};
  // A unit cube whose left side is `gap` to the right of the foot.
  const Vector3 centre = foot - Vector3(0, 0, 8) + Vector3(GetParam().gap + 0.5f, 0, 0);
  auto* ride = MakeRide<PatternElement_RideObstacles>(
      "PatternElement_RideObstacles", {0, 0, 8}, Json::array({BoxNode("Obstacle", centre, Vec::One, c_ObstacleLayer)}));
  Ride(*ride, foot);
  EXPECT_EQ(Phase(), GetParam().kills ? GamePhase::FAILURE : GamePhase::MAIN_MENU);
  EXPECT_EQ(Fell(*ride), GetParam().kills);
}

// The limit is inclusive: 0.1 kills and 0.101 does not. The negative gap puts the foot 0.2 inside
// the cube, which has to count as a hit too.
INSTANTIATE_TEST_SUITE_P(Cases, ObstacleTest,
                         ::testing::Values(ObstacleCase{"Inside", -0.2f, true}, ObstacleCase{"Closer", 0.05f, true},
                                           ObstacleCase{"ExactlyATenth", 0.1f, true},
                                           ObstacleCase{"JustBeyond", 0.101f, false}, ObstacleCase{"Far", 1.0f, false}),
                         [](const auto& infoIn) { return std::string(infoIn.param.name); });

// The box encloses the foot, at world z 2 + 8 = 10, so its layer is the only thing that can spare
// the player.
TEST_F(RidesTest, AnObstacleOnAnotherLayerIsNoObstacle) {
  auto* ride = MakeRide<PatternElement_RideObstacles>(
      "PatternElement_RideObstacles", {0, 0, 8},
      Json::array({BoxNode("Rail", {1.5f, 0.12f, 2.0f}, Vec::One, c_RideLayer)}));
  Ride(*ride, {1.5f, 0.12f, 10.0f});
  EXPECT_EQ(Phase(), GamePhase::MAIN_MENU);
}

// The box encloses the foot on the layer that does kill, so surviving is owed to the second life.
TEST_F(RidesTest, AnObstacleAbsorbedByASecondLifeRidesOn) {
  auto* ride = MakeRide<PatternElement_RideObstacles>(
      "PatternElement_RideObstacles", {0, 0, 8},
      Json::array({BoxNode("Obstacle", {1.5f, 0.12f, 2.0f}, Vec::One, c_ObstacleLayer)}));
  PlayerTestAccess::HasExtraLife(player()) = true;
  Ride(*ride, {1.5f, 0.12f, 10.0f});
  EXPECT_EQ(Phase(), GamePhase::MAIN_MENU);
  EXPECT_FALSE(Fell(*ride));
  // The platform reaches the foot's place, 0.12 below it, so the absorbed hit did not cut the ride
  // frame short.
  ExpectNear(At(ride->m_RightTile), {1.5f, 0.0f, 10.0f});
}

// --- The ramp ---

class RampTest : public RidesTest {
protected:
  // The three markers are local to the ramp. For a ramp at {0, 1, 8} the boost point lies at z 14,
  // the ramp's start at z 24 and its end at z 32 with y 3. The boost marker is set 3 units above
  // the track on purpose: an approach that aimed at its height would show in the player's y. No
  // m_EndDistance is given, and unlike a plain ride the ramp is created without it.
  PatternElement_RideRamp* MakeRamp(Vector3 position) {
    Json root = {
        {"name", "Ramp"},
        {"components",
         {{{"type", "PatternElement_RideRamp"},
           {"m_RideTileHeight", 0.5},
           {"m_LeftTile", "LeftTile"},
           {"m_RightTile", "RightTile"},
           {"m_Renderers", {"Body"}},
           {"m_TopRenderers", {"Top"}},
           {"m_AccelFactor", 2.0},
           {"m_BoostStartPos", "Boost"},
           {"m_RampStartPos", "RampStart"},
           {"m_RampEndPos", "RampEnd"}}}},
        {"children",
         {PlatformNode("LeftTile", -0.8f), PlatformNode("RightTile", 0.8f), TrackNode("Top", true),
          TrackNode("Body", false), Json{{"name", "Boost"}, {"position", {0, 3, 6}}},
          Json{{"name", "RampStart"}, {"position", {0, 0, 16}}}, Json{{"name", "RampEnd"}, {"position", {0, 2, 24}}}}}};
    GameObject* object = Template("Test/Ramp", root).Instantiate(m_Driver.GetWorld(), position, Rot::Identity);
    return object ? object->GetComponent<PatternElement_RideRamp>() : nullptr;
  }
};

TEST_F(RampTest, TheViewWidensOnlyFromTheBoostPointToTheRampsStart) {
  PatternElement_RideRamp* ramp = MakeRamp({0, 1, 8});
  ASSERT_NE(ramp, nullptr);
  // The next ride lies well past the ramp's end at z 32, so the hand-over can be told by the
  // current element.
  auto* next = MakeRide<PatternElement_Ride>("PatternElement_Ride", {0, 0, 50});
  GameManager::Instance()->m_ElementQueue.m_Elements.push_back(next);
  MainCamera& camera = *MainCamera::Instance();
  Speedlines& lines = *Speedlines::Instance();

  PlayerTestAccess::CurrentElement(player()) = ramp;
  ramp->Play(&player());
  // The peaks are collected frame by frame, because both values have changed again by the time the
  // loop ends.
  float highestY = 0.0f;
  float fastestLines = 0.0f;
  // Ends at the hand-over or after 600 frames; the assertion after the loop tells the two apart.
  for (int frame = 0; frame < 600 && player().CurrentElement() != next; ++frame) {
    m_Driver.Step();
    const Vector3 at = player().GetTransform().Position();
    if (at.z > 24.0f && at.z <= 32.0f) highestY = std::max(highestY, at.y);
    fastestLines = std::max(fastestLines, lines.SpeedModifier());
    // The approach keeps the element's height; only the boost leg starts from
    // the marker itself.
    if (at.z > 8.0f && at.z < 14.0f) {
      // Element height 1 plus tile height 0.5. A path towards the raised boost marker would climb
      // above this.
      EXPECT_NEAR(at.y, 1.5f, 1e-4f) << at.z;
    }
    // The bounds leave out the frames right at the two markers, where the view may be on either
    // side of its change.
    if (at.z > 14.01f && at.z < 24.0f) {
      EXPECT_EQ(camera.m_FOVFactor, 1.2f) << at.z;
      EXPECT_EQ(camera.m_FOVLerpSpeed, 3.0f);
    }
    if (at.z > 24.01f) {
      EXPECT_EQ(camera.m_FOVFactor, 1.0f) << at.z;
      EXPECT_EQ(camera.m_FOVLerpSpeed, 0.5f);
    }
  }
  // Without this a player stuck before the ramp would skip most of the checks in the loop
  // unnoticed.
  ASSERT_EQ(player().CurrentElement(), next);
  // The peak equals the m_AccelFactor given to the ramp.
  EXPECT_EQ(fastestLines, 2.0f);
  // Up the ramp towards its end, raised; the last frame hands on before it.
  EXPECT_GT(highestY, 3.3f);
  // The end marker's height 2, the element's 1 and the tile's 0.5 make 3.5, which the player may
  // reach but not pass.
  EXPECT_LE(highestY, 3.5f + 1e-4f);
  EXPECT_EQ(Phase(), GamePhase::MAIN_MENU);
  // Passed: speed lines off, and back to their normal speed.
  EXPECT_FALSE(lines.IsPlaying());
  // The lines stop at once, but their speed is only checked after 0.6 seconds, which gives it time
  // to return to 1.
  m_Driver.StepSeconds(0.6);
  EXPECT_FLOAT_EQ(lines.SpeedModifier(), 1.0f);
}

// Drives the ramp's callbacks directly, once on the track and once at its end, and then compares
// the plain renderer's own material with the shared one it came from.
TEST_F(RampTest, TheRampNeverRepaintsItsPlainRenderers) {
  PatternElement_RideRamp* ramp = MakeRamp({0, 0, 8});
  ramp->m_Player = &player();
  // The foot's heights include the tile: 0.5 + 0.12 here, and 2 more at the ramp's end, where z is
  // 8 + 24 = 32.
  ramp->OnMove({1.0f, 0.62f, 12.0f});
  ramp->OnRampEnded({1.0f, 2.62f, 32.0f});
  EXPECT_FALSE(ramp->m_PassedLook.m_NormalColors[0]->GetMaterial()->HasProperty("_ZPosition"));
  EXPECT_EQ(ramp->m_PassedLook.m_NormalColors[0]->GetMaterial()->Colors(),
            ramp->m_PassedLook.m_NormalColors[0]->GetSharedMaterial(0)->Colors());
}

// --- Authoring errors ---

TEST_F(RidesTest, ARideWithoutPlatformsOrLengthIsRefused) {
  // Each pass leaves out one required field and keeps the other two valid, so the refusal can only
  // come from the missing one.
  for (const char* missing : {"m_LeftTile", "m_RightTile", "m_EndDistance"}) {
    // The node is built anew in each pass, so a field erased earlier is present again.
    Json root = {{"name", "Ride"},
                 {"components",
                  {{{"type", "PatternElement_Ride"},
                    {"m_LeftTile", "LeftTile"},
                    {"m_RightTile", "RightTile"},
                    {"m_EndDistance", 4}}}},
                 {"children", {PlatformNode("LeftTile", -0.8f), PlatformNode("RightTile", 0.8f)}}};
    root["components"][0].erase(missing);
    LogCapture log;
    EXPECT_EQ(Template("Test/Ride", root).Instantiate(m_Driver.GetWorld()), nullptr) << missing;
    // Exactly one line is expected: the refusal has to be reported, and one missing field must not
    // set off further messages.
    EXPECT_EQ(log.Lines().size(), 1u) << missing;
  }
}

}  // namespace
