// Rails with the real player: the path in world space, the leap, the ride
// under the path, the release and hand-over, the second life, the renderer
// sorting, the bot's stance and the authored fields' checks.

#include <gtest/gtest.h>

#include "elements/HandGrabFixture.h"
#include "elements/JumpTile.h"
#include "elements/PatternElement_JumpTiles.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "player/Footstep.h"
#include "presentation/MainCamera.h"
#include "presentation/ProgressiveColor.h"
#include "support/PlayerTestAccess.h"

namespace hand_grab_test {
namespace {

class HandGrabTest : public HandGrabFixture {
protected:
  // A straight rail 20 long at height 8 over the element's origin.
  PatternElement_HandGrab* MakeRail(Vector3 position, Json fieldsIn = Json::object()) {
    Json fields = {{"m_Path", PathJson({{0, 8, 0}, {0, 8, 20}})}};
    fields.update(fieldsIn);
    return MakeGrab("PatternElement_HandGrab", position, fields);
  }

  // A one-tile row; the start stance puts the right foot 0.8 right of the body.
  PatternElement_JumpTiles* QueueRow(Vector3 position, float tileX, bool queue = true) {
    Json tile = {{"name", "Tile"},
                 {"position", {tileX, 0, 0}},
                 {"components",
                  {{{"type", "JumpTile"},
                    {"m_Renderer", "Tile"},
                    {"m_Cutout", "Tile"},
                    {"m_HalfWidth", 0.5},
                    {"m_BounceDuration", 0.2}}}}};
    tile["components"].push_back({{"type", "Renderer"}, {"m_Mesh", "box"}});
    tile["components"].push_back({{"type", "Cutout"}, {"m_Renderer", "Tile"}, {"m_Duration", 0.2}});
    Json root = {{"name", "Row"},
                 {"components", {{{"type", "PatternElement_JumpTiles"}, {"m_Tiles", {"Tile"}}}}},
                 {"children", {tile}}};
    GameObject* object = Template("Test/Row", root).Instantiate(m_Driver.GetWorld(), position, Rot::Identity);
    auto* row = object->GetComponent<PatternElement_JumpTiles>();
    if (queue) GameManager::Instance()->m_ElementQueue.m_Elements.push_back(row);
    return row;
  }
};

// --- The path in world space ---

struct WorldPathCase {
  const char* name;
  Vector3 position;
  Vector3 euler;
  Json ups;  // null: none authored
  Vector3 start, end;
  Vector3 normal;  // at the start
};

class HandGrabWorldPathTest : public HandGrabFixture, public ::testing::WithParamInterface<WorldPathCase> {};

TEST_P(HandGrabWorldPathTest, FollowsTheElementsPoseWithTheNormalAwayFromTheHangingBody) {
  const WorldPathCase& c = GetParam();
  Json path = PathJson({{0, 8, 0}, {0, 8, 20}});
  if (!c.ups.is_null()) path["m_Ups"] = c.ups;
  auto* grab = MakeGrab("PatternElement_HandGrab", c.position, {{"m_Path", path}}, Json::array(), Rot::Euler(c.euler));
  ASSERT_NE(grab, nullptr);
  const Path world = grab->GetWorldPath();
  ExpectNear(world.GetPointAtDistance(0.0f), c.start);
  ExpectNear(world.GetPointAtDistance(world.Length()), c.end);
  ExpectNear(world.GetNormalAtDistance(0.0f), c.normal);
}

INSTANTIATE_TEST_SUITE_P(
    Poses, HandGrabWorldPathTest,
    ::testing::Values(
        WorldPathCase{"AtTheOrigin", {0, 0, 0}, {0, 0, 0}, nullptr, {0, 8, 0}, {0, 8, 20}, {0, 1, 0}},
        WorldPathCase{"Moved", {2, -3, 40}, {0, 0, 0}, nullptr, {2, 5, 40}, {2, 5, 60}, {0, 1, 0}},
        // Turned to run along +x: the default ups turn with it, so the player still hangs under it.
        WorldPathCase{"TurnedAcrossTheRun", {0, 0, 0}, {0, 90, 0}, nullptr, {0, 8, 0}, {20, 8, 0}, {0, 1, 0}},
        // Rolled half a turn the path is overhead no more: its normal points down.
        WorldPathCase{"UpsideDown", {0, 0, 0}, {0, 0, 180}, nullptr, {0, -8, 0}, {0, -8, 20}, {0, -1, 0}},
        // Authored ups are used as given: the engine's +y puts the normal to the left.
        WorldPathCase{
            "AuthoredUps", {0, 0, 0}, {0, 0, 0}, Json{{0, 1, 0}, {0, 1, 0}}, {0, 8, 0}, {0, 8, 20}, {-1, 0, 0}}),
    [](const auto& infoIn) { return std::string(infoIn.param.name); });

// --- Grab, ride, release ---

TEST_F(HandGrabTest, TheLeapPutsTheHandsEitherSideOfThePathsStart) {
  PatternElement_HandGrab* rail = MakeRail({1, 0, 12});
  QueueArrival({1, 0, 50});
  PlayNow(*rail);
  EXPECT_EQ(rail->m_Player, &player());
  EXPECT_TRUE(player().m_RightHandIK->IsEnabled());

  ASSERT_TRUE(StepUntilLeapEnds({1, 8 - c_Hang, 12}));
  const Vector3 left = player().m_LeftHandTr->Position();
  const Vector3 right = player().m_RightHandTr->Position();
  EXPECT_NEAR(right.x - left.x, 2 * 0.5f, 1e-4f);
  EXPECT_NEAR(right.y, left.y, 1e-4f);
  // The hand targets ride on the body, which moves after them in the leap's
  // step: they end within that last step of the points beside the path.
  const float lastStep = 20.0f / 64.0f;
  EXPECT_LT(Vec::Distance(left, {0.5f, 8, 12}), lastStep);
  EXPECT_LT(Vec::Distance(right, {1.5f, 8, 12}), lastStep);
  EXPECT_TRUE(player().IsInputting());
}

TEST_F(HandGrabTest, TheRideHangsUnderThePathToItsEndAndHandsOnAtOnce) {
  PatternElement_HandGrab* rail = MakeRail({1, 2, 12});
  Arrival* next = QueueArrival({1, 0, 50});
  PlayNow(*rail);
  ASSERT_TRUE(StepUntilHanging({1, 10 - c_Hang, 12}));

  float lastZ = Body().Position().z;
  int frames = 0;
  while (next->m_Plays == 0 && frames < 400) {
    m_Driver.Step();
    ++frames;
    if (next->m_Plays > 0) break;
    const Vector3 body = Body().Position();
    EXPECT_NEAR(body.x, 1.0f, 1e-4f);
    EXPECT_NEAR(body.y, 10 - c_Hang, 1e-4f);
    EXPECT_NEAR(body.z - lastZ, c_RideStep, 1e-3f);
    lastZ = body.z;
  }
  // 20 units at 10 per second: 128 steps, the hand-over in the last.
  EXPECT_EQ(frames, 128);
  EXPECT_EQ(player().CurrentElement(), next);
  EXPECT_EQ(PlayerTestAccess::Camera(player())->m_TargetHeight, 2.0f);  // the rail's height, as it was passed
  EXPECT_FALSE(player().m_RightHandIK->IsEnabled());
  EXPECT_FALSE(player().m_LeftHandIK->IsEnabled());
  EXPECT_EQ(Phase(), GamePhase::MAIN_MENU);
}

TEST_F(HandGrabTest, TheReleaseTurnsTheBodyBackWhileTheNextJumpRunsAndItLands) {
  // A rail that drops: the body hangs pitched along it.
  PatternElement_HandGrab* rail = MakeRail({0, 0, 12}, {{"m_Path", PathJson({{0, 12, 0}, {0, 8, 20}})}});
  PatternElement_JumpTiles* row = QueueRow({0, 0, 44}, 0.8f);
  Arrival* after = QueueArrival({0, 0, 80});
  PlayNow(*rail);
  ASSERT_TRUE(m_Driver.StepUntil([&] { return player().CurrentElement() == row; }, 600));

  EXPECT_LT(std::abs(glm::dot(Body().Rotation(), Rot::Identity)), 0.999f);  // still pitched at the release
  EXPECT_FALSE(player().m_RightFootStep->m_Renderer->IsEnabled());
  m_Driver.StepSeconds(0.5 + c_Step);  // the turn back takes half a second
  EXPECT_NEAR(std::abs(glm::dot(Body().Rotation(), Rot::Identity)), 1.0f, 1e-6f);
  EXPECT_TRUE(player().m_RightFootStep->m_Renderer->IsEnabled());

  ASSERT_TRUE(m_Driver.StepUntil([&] { return after->m_Plays > 0; }, 300));
  EXPECT_EQ(Phase(), GamePhase::MAIN_MENU);
}

// --- No failure, and the second life ---

TEST_F(HandGrabTest, ARideNeverSpendsTheSecondLife) {
  PlayerTestAccess::HasExtraLife(player()) = true;
  PatternElement_HandGrab* rail = MakeRail({0, 0, 12});
  Arrival* next = QueueArrival({0, 0, 50});
  PlayNow(*rail);
  ASSERT_TRUE(m_Driver.StepUntil([&] { return next->m_Plays > 0; }, 600));
  EXPECT_TRUE(PlayerTestAccess::HasExtraLife(player()));
  EXPECT_FALSE(PlayerTestAccess::OnExtraLife(player()));
}

TEST_F(HandGrabTest, AMissAbsorbedBeforeTheRailLetsTheRideCarryOnThroughTheGlow) {
  PlayerTestAccess::HasExtraLife(player()) = true;
  PatternElement_JumpTiles* row = QueueRow({0, 0, 10}, 2.8f, false);  // out of the start stance's reach
  GameManager::Instance()->m_ElementQueue.m_Elements.push_back(MakeRail({0, 0, 22}));
  Arrival* next = QueueArrival({0, 0, 60});
  PlayNow(*row);

  ASSERT_TRUE(m_Driver.StepUntil([&] { return PlayerTestAccess::OnExtraLife(player()); }, 120));
  ASSERT_TRUE(m_Driver.StepUntil([&] { return next->m_Plays > 0; }, 600));
  EXPECT_EQ(Phase(), GamePhase::MAIN_MENU);
  EXPECT_FALSE(PlayerTestAccess::HasExtraLife(player()));
  EXPECT_EQ(next->m_Plays, 1);
}

// --- The path's renderers ---

TEST_F(HandGrabTest, CreationSortsThePathRenderersByTheirColourBoundary) {
  Json children = {RendererNode("Bar"), RendererNode("Glow", true), RendererNode("Cap")};
  auto* rail =
      MakeGrab("PatternElement_HandGrab", {0, 0, 0},
               {{"m_Path", PathJson({{0, 8, 0}, {0, 8, 20}})}, {"m_PathRenderers", {"Bar", "Glow", "Cap"}}}, children);
  ASSERT_NE(rail, nullptr);
  ASSERT_EQ(rail->m_PassedLook.m_NormalColors.size(), 2u);
  EXPECT_EQ(rail->m_PassedLook.m_NormalColors[0], rail->m_PathRenderers[0]);
  EXPECT_EQ(rail->m_PassedLook.m_NormalColors[1], rail->m_PathRenderers[2]);
  ASSERT_EQ(rail->m_PassedLook.m_ProgressiveColors.size(), 1u);
  EXPECT_EQ(&rail->m_PassedLook.m_ProgressiveColors[0]->GetGameObject(), &rail->m_PathRenderers[1]->GetGameObject());
}

TEST_F(HandGrabTest, APlainRailNeverMovesItsColourBoundary) {
  auto* rail = MakeGrab("PatternElement_HandGrab", {0, 0, 12},
                        {{"m_Path", PathJson({{0, 8, 0}, {0, 8, 20}})}, {"m_PathRenderers", {"Glow"}}},
                        {RendererNode("Glow", true)});
  Arrival* next = QueueArrival({0, 0, 50});
  PlayNow(*rail);
  ASSERT_TRUE(m_Driver.StepUntil([&] { return next->m_Plays > 0; }, 600));
  EXPECT_FALSE(rail->m_PathRenderers[0]->GetMaterial()->HasProperty(ProgressiveColor::c_ZPositionProperty));
}

// --- The bot's stance ---

struct BotCase {
  const char* name;
  bool grabBetween;  // another hand grab queued before the row
  bool rowQueued;
  bool miss;
};

class HandGrabBotTest : public HandGrabTest, public ::testing::WithParamInterface<BotCase> {};

TEST_P(HandGrabBotTest, SteersForTheFirstElementAfterTheGrabsAhead) {
  const BotCase& c = GetParam();
  PatternElement_HandGrab* rail = MakeRail({0, 0, 12});
  if (c.grabBetween) GameManager::Instance()->m_ElementQueue.m_Elements.push_back(MakeRail({0, 0, 40}));
  PatternElement_JumpTiles* row = c.rowQueued ? QueueRow({0, 0, 80}, 2.0f) : nullptr;

  float footX = -99.0f;
  const bool steers = rail->BotFootTarget(player(), c.miss, footX);
  ASSERT_EQ(steers, c.rowQueued);
  if (!row) return;
  float rowX = 0.0f;
  ASSERT_TRUE(row->BotFootTarget(player(), c.miss, rowX));
  EXPECT_EQ(footX, rowX);
}

INSTANTIATE_TEST_SUITE_P(Queues, HandGrabBotTest,
                         ::testing::Values(BotCase{"RowNext", false, true, false},
                                           BotCase{"RowAfterAnotherGrab", true, true, false},
                                           BotCase{"MissTheRowNext", false, true, true},
                                           BotCase{"NothingAhead", false, false, false},
                                           BotCase{"OnlyGrabsAhead", true, false, false}),
                         [](const auto& infoIn) { return std::string(infoIn.param.name); });

// --- Authored fields ---

struct BadFieldCase {
  const char* name;
  Json fields;
  const char* field;  // named in the log line
};

class HandGrabFieldTest : public HandGrabFixture, public ::testing::WithParamInterface<BadFieldCase> {};

TEST_P(HandGrabFieldTest, AnUnplayableRailFailsToLoadNamingTheField) {
  LogCapture log;
  Json fields = {{"m_Path", PathJson({{0, 8, 0}, {0, 8, 20}})}};
  for (const auto& [key, value] : GetParam().fields.items()) {
    if (value.is_null())
      fields.erase(key);
    else
      fields[key] = value;
  }
  EXPECT_EQ(MakeGrab("PatternElement_HandGrab", {0, 0, 0}, fields), nullptr);
  EXPECT_TRUE(log.Contains(GetParam().field));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, HandGrabFieldTest,
    ::testing::Values(BadFieldCase{"NoPath", {{"m_Path", nullptr}}, "m_Path"},
                      BadFieldCase{"OnePoint", {{"m_Path", PathJson({{0, 8, 0}})}}, "m_Path"},
                      BadFieldCase{"UpsNotOnePerPoint",
                                   {{"m_Path", {{"m_Points", {{0, 8, 0}, {0, 8, 20}}}, {"m_Ups", {{1, 0, 0}}}}}},
                                   "m_Ups"},
                      BadFieldCase{"NoLeapSpeed", {{"m_JumpSpeed", 0}}, "m_JumpSpeed"},
                      BadFieldCase{"MissingRenderer", {{"m_PathRenderers", {"Nowhere"}}}, "m_PathRenderers"}),
    [](const auto& infoIn) { return std::string(infoIn.param.name); });

}  // namespace
}  // namespace hand_grab_test
