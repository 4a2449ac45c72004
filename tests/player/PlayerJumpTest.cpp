// The player's body and jump model: creation, the jump's speed and height,
// its timing, the foot spread and its effects, the ground ray.

#include <cmath>

#include "PlayerFixture.h"
#include "engine/Animator.h"
#include "engine/Collider.h"
#include "engine/LimbIK.h"
#include "player/Footstep.h"
#include "support/PlayerTestAccess.h"

namespace player_test {
namespace {

class PlayerJumpTest : public PlayerFixture {};

TEST_F(PlayerJumpTest, AuthoredPlayersLoadReadyToPlay) {
  for (const char* path : {"Player/Player", "Player/SpiderMan"}) {
    SCOPED_TRACE(path);
    Player* player = CreatePlayer(path);
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ(player->FootOffset(), player->m_StartFootOffset);
    EXPECT_FLOAT_EQ(PlayerTestAccess::ScaleFactor(*player),
                    Player::c_RefScaleFactor / player->GetTransform().LocalScale().x);
    EXPECT_FALSE(player->m_LeftHandIK->IsEnabled());
    EXPECT_FALSE(player->m_RightHandIK->IsEnabled());
    EXPECT_FALSE(player->m_LeftFootStep->m_Renderer->IsEnabled());
    EXPECT_FALSE(player->m_RightFootStep->m_Renderer->IsEnabled());
    EXPECT_FALSE(player->m_LeftBigShoe->ActiveSelf());
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(player->IsInputting());
    // Both sides are placed from the left side's rest heights.
    EXPECT_FLOAT_EQ(player->m_RightFootTr->LocalPosition().y, PlayerTestAccess::BaseFootY(*player));
    EXPECT_FLOAT_EQ(player->m_RightFootPoleTr->LocalPosition().y, PlayerTestAccess::BasePoleY(*player));
    GetWorld().DestroyImmediate(&player->GetGameObject());
  }
}

struct JumpCase {
  float distance;
  float speed;
  float height;
};

TEST_F(PlayerJumpTest, SpeedAndHeightFollowTheReferenceDistances) {
  const JumpCase cases[] = {
      {2.0f, 8.0f, 2.0f},    // below the first reference
      {4.0f, 8.0f, 2.0f},    // at it
      {8.0f, 12.0f, 3.0f},   // a quarter of the way
      {12.0f, 16.0f, 4.0f},  // half way
      {20.0f, 24.0f, 6.0f},  // at the second reference
      {32.0f, 24.0f, 6.0f},  // beyond it
  };
  Player* player = CreateTunedPlayer();
  for (const JumpCase& c : cases) {
    SCOPED_TRACE(c.distance);
    player->GetTransform().SetPosition(Vector3(0.0f));
    float height = -1.0f;
    player->JumpAuto(
        {0.0f, 0.0f, c.distance}, [&](Vector3, float heightIn) { height = heightIn; }, nullptr);
    // The first step runs inside the call: one frame's worth of z at the jump speed.
    EXPECT_NEAR(player->GetTransform().Position().z / Time::DeltaTime(), c.speed, 1e-3f);
    EXPECT_FLOAT_EQ(height, c.height);
    player->StopAllRoutines();
  }
}

TEST_F(PlayerJumpTest, EachHalfTakesHalfTheDistanceOverTheSpeedWhateverTheTargetsXAndY) {
  // Speed 8 for a 4-unit jump: 0.25 s = 16 frames per half, then the landing frame.
  for (const Vector3& target : {Vector3(0.0f, 0.0f, 4.0f), Vector3(3.0f, 2.0f, 4.0f)}) {
    Player* player = CreateTunedPlayer();
    int landings = 0;
    float apex = 0.0f;
    player->JumpAuto(
        target, [&](Vector3, float) { apex = std::max(apex, player->GetTransform().Position().y); },
        [&](Vector3, float) { ++landings; });
    m_Driver.Step(30);
    EXPECT_EQ(landings, 0);
    m_Driver.Step();
    EXPECT_EQ(landings, 0);
    m_Driver.Step();
    EXPECT_EQ(landings, 1);
    // A linear curve reaches the full height at the midpoint (s = 0: no sinking).
    EXPECT_NEAR(apex, target.y * 0.5f + 2.0f, 1e-4f);
    ExpectNear(player->GetTransform().Position(), target);
    GetWorld().DestroyImmediate(&player->GetGameObject());
  }
}

TEST_F(PlayerJumpTest, ATargetAtTheSameZCompletesEachHalfInOneStep) {
  Player* player = CreateTunedPlayer();
  int landings = 0;
  player->JumpAuto({2.0f, 1.0f, 0.0f}, nullptr, [&](Vector3, float) { ++landings; });
  ExpectNear(player->GetTransform().Position(), {1.0f, 0.5f + 2.0f, 0.0f});  // the midpoint, at full height
  m_Driver.Step();                                                           // the falling half, in one step
  EXPECT_EQ(landings, 0);
  m_Driver.Step();  // the landing
  EXPECT_EQ(landings, 1);
  ExpectNear(player->GetTransform().Position(), {2.0f, 1.0f, 0.0f});
}

TEST_F(PlayerJumpTest, ASwipeMovesTheSpreadWithinItsRangeOnlyWhileInputIsOn) {
  struct SwipeCase {
    bool inputing;
    float offset;
    float expected;
  };
  const SwipeCase cases[] = {
      {true, 0.2f, 0.3f},   // within the range
      {true, 5.0f, 0.6f},   // stops at the widest
      {true, -5.0f, 0.1f},  // stops at the narrowest
      {false, 0.2f, 0.1f},  // ignored
  };
  Player* player = CreateTunedPlayer();
  for (const SwipeCase& c : cases) {
    PlayerTestAccess::FootOffset(*player) = 0.1f;
    PlayerTestAccess::IsInputting(*player) = c.inputing;
    player->OnStartMove(100.0f);
    player->OnMove(c.offset);
    player->OnEndMove(100.0f);
    EXPECT_FLOAT_EQ(player->FootOffset(), c.expected) << c.offset << (c.inputing ? " with input" : " without input");
  }
}

TEST_F(PlayerJumpTest, TheSpreadPlacesTheFeetSinksTheBodyAndRollsTheFeet) {
  struct SpreadCase {
    float offset;
    float sink;  // m_JumpHeightReduction (0.5) times the spread fraction
    float roll;
    float poleX;  // half the spread, clamped to the range, times the scale factor
  };
  const SpreadCase cases[] = {
      {0.1f, 0.0f, 0.0f, 0.1f * 4.0f},  // narrowest: poles at the range's lower end
      {0.35f, 0.25f, 10.0f, 0.175f * 4.0f},
      {0.6f, 0.5f, 20.0f, 0.3f * 4.0f},  // widest
  };
  Player* player = CreateTunedPlayer();
  for (const SpreadCase& c : cases) {
    SCOPED_TRACE(c.offset);
    player->GetTransform().SetPosition(Vector3(0.0f));
    PlayerTestAccess::FootOffset(*player) = c.offset;
    Vector3 landedFoot{0.0f};
    player->JumpAuto({0.0f, 0.0f, 4.0f}, nullptr, [&](Vector3 footPos, float) { landedFoot = footPos; });
    m_Driver.Step(32);
    // The body scale is 1, so a foot stands 4 * spread world units off the centre.
    EXPECT_NEAR(landedFoot.x, c.offset * 4.0f, 1e-4f);
    EXPECT_NEAR(player->GetRightFootPos().x, c.offset * 4.0f, 1e-4f);
    EXPECT_NEAR(player->GetLeftFootPos().x, -c.offset * 4.0f, 1e-4f);
    EXPECT_NEAR(player->GetTransform().Position().y, -c.sink, 1e-4f);
    const Vector3 rightAngles = player->m_RightFootTr->LocalEulerAngles();
    const Vector3 leftAngles = player->m_LeftFootTr->LocalEulerAngles();
    EXPECT_NEAR(rightAngles.z, c.roll, 1e-3f);
    EXPECT_NEAR(leftAngles.z, c.roll == 0.0f ? 0.0f : 360.0f - c.roll, 1e-3f);
    EXPECT_NEAR(player->m_RightFootPoleTr->LocalPosition().x, c.poleX, 1e-4f);
    EXPECT_NEAR(player->m_LeftFootPoleTr->LocalPosition().x, -c.poleX, 1e-4f);
  }
}

TEST_F(PlayerJumpTest, ASwipeDuringAJumpShowsAtItsNextStep) {
  Player* player = CreateTunedPlayer();
  PlayerTestAccess::IsInputting(*player) = true;
  player->JumpAuto({0.0f, 0.0f, 8.0f}, nullptr, nullptr);
  m_Driver.Step();
  player->OnMove(0.3f);
  EXPECT_NEAR(player->GetRightFootPos().x, 0.4f, 1e-4f);  // not re-placed by the swipe itself
  m_Driver.Step();
  EXPECT_NEAR(player->GetRightFootPos().x, 1.6f, 1e-4f);
}

TEST_F(PlayerJumpTest, AJumpWithRotationEndsYawedWithPitchAndRollZero) {
  Player* player = CreateTunedPlayer();
  player->JumpAuto({0.0f, 0.0f, 4.0f}, nullptr, nullptr, true, 180.0f);
  m_Driver.Step(32);
  const Vector3 angles = player->GetTransform().EulerAngles();
  EXPECT_NEAR(angles.y, 180.0f, 1e-3f);
  EXPECT_NEAR(std::fmod(angles.x + 360.0f, 360.0f), 0.0f, 1e-3f);
  EXPECT_NEAR(std::fmod(angles.z + 360.0f, 360.0f), 0.0f, 1e-3f);

  player->JumpAuto({0.0f, 0.0f, 8.0f}, nullptr, nullptr);
  m_Driver.Step(40);
  EXPECT_NEAR(player->GetTransform().EulerAngles().y, 180.0f, 1e-3f);  // unchanged without rotation
}

TEST_F(PlayerJumpTest, AJumpSetsTheJumpTriggerForTheClones) {
  Player* player = CreateTunedPlayer();
  player->JumpAuto({0.0f, 0.0f, 4.0f}, nullptr, nullptr);
  EXPECT_TRUE(player->m_Animator->GetTrigger("Jump"));
  EXPECT_EQ(PlayerTestAccess::LastAnimTrigger(*player), "Jump");
}

TEST_F(PlayerJumpTest, TheGroundRayKeepsTheLastHeightWhenNothingIsHit) {
  GameObject* ground = GetWorld().CreateGameObject("Ground");
  ground->GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
  ground->AddComponent<BoxCollider>()->SetSize({4.0f, 2.0f, 4.0f});  // top at y = 2
  Player* player = CreateTunedPlayer();
  player->GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
  m_Driver.Step();
  EXPECT_FLOAT_EQ(PlayerTestAccess::CurrentLevelY(*player), 2.0f);
  EXPECT_NEAR(player->m_RightFootStep->GetTransform().Position().y, 2.1f, 1e-5f);
  EXPECT_NEAR(player->m_RightFootStep->GetTransform().Position().x, player->GetRightFootPos().x, 1e-5f);

  for (const Vector3& away :
       {Vector3(50.0f, 5.0f, 0.0f), Vector3(0.0f, 30.0f, 0.0f)}) {  // nothing below; too far above
    player->GetTransform().SetPosition(away);
    m_Driver.Step();
    EXPECT_FLOAT_EQ(PlayerTestAccess::CurrentLevelY(*player), 2.0f);
    EXPECT_NEAR(player->m_LeftFootStep->GetTransform().Position().y, 2.1f, 1e-5f);
  }
}

TEST_F(PlayerJumpTest, FootSizeGrowsWithBigShoes) {
  EXPECT_FLOAT_EQ(CreatePlayer()->GetFootSize(), 0.001f);
  GetWorld().DestroyImmediate(&m_Player->GetGameObject());
  ActivateBonus("BigShoes");
  Player* player = CreatePlayer();
  EXPECT_FLOAT_EQ(player->GetFootSize(), 0.5f);
  EXPECT_TRUE(player->m_LeftBigShoe->ActiveSelf());
  EXPECT_TRUE(player->m_RightBigShoe->ActiveSelf());
  ChangePhase(GamePhase::FAILURE);
  EXPECT_FALSE(player->m_LeftBigShoe->ActiveSelf());
}

}  // namespace
}  // namespace player_test
