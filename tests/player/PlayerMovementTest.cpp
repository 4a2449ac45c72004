// The straight moves, the hand grab, and the walk over the element queue.

#include <cmath>

#include "PlayerFixture.h"
#include "engine/Animator.h"
#include "engine/LimbIK.h"
#include "engine/Path.h"
#include "player/Footstep.h"
#include "support/PlayerTestAccess.h"

namespace player_test {
namespace {

// Checks movement by exact frame counts: tuned speeds and a 1/64 s step turn distances into whole
// numbers of frames. Moves report through callbacks that write to the test's locals, and
// FramesUntil steps the driver until one of them has fired. The later tests chain moves through
// the element queue, where each landing starts the next jump.
class PlayerMovementTest : public PlayerFixture {
protected:
  // Reads the right marker only and lets it stand for both.
  bool MarkersVisible() const { return m_Player->m_RightFootStep->m_Renderer->IsEnabled(); }
};

TEST_F(PlayerMovementTest, MoveAutoEndsWhenTheDistanceIsCoveredAndSnapsToTheEnd) {
  Player* player = CreateTunedPlayer();
  player->m_MoveSpeed = 5.0f;
  int moves = 0;
  // Zero means "not ended yet": the real foot position has z near 10, so it can't be mistaken for
  // it.
  Vector3 endFoot{0.0f};
  // The factor 2 doubles m_MoveSpeed: 5 * 2 = 10 units per second.
  player->MoveAuto(
      {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 10.0f}, false, 2.0f, [&](Vector3) { ++moves; },
      [&](Vector3 foot) { endFoot = foot; });
  ExpectNear(player->GetTransform().Position(), {0.0f, 1.0f, 0.0f});  // the first position is the start
  EXPECT_EQ(player->m_Animator->GetTrigger("Balance"), true);
  EXPECT_FALSE(MarkersVisible());
  EXPECT_FALSE(player->IsInputting());
  // With input on, this swipe would widen the spread from 0.1 to 0.4.
  player->OnMove(0.3f);
  EXPECT_FLOAT_EQ(player->FootOffset(), 0.1f);  // input is off on the move

  // 10 units at 10 per second: the step at which one second has passed ends it.
  const int frames = FramesUntil([&] { return endFoot != Vector3(0.0f); });
  EXPECT_EQ(frames, 64);
  EXPECT_EQ(moves, 64);
  ExpectNear(player->GetTransform().Position(), {0.0f, 1.0f, 10.0f});
  EXPECT_TRUE(player->IsInputting());
  EXPECT_TRUE(MarkersVisible());
  ExpectNear(endFoot, player->GetRightFootPos());
}

TEST_F(PlayerMovementTest, AZeroLengthMoveEndsInsideTheCall) {
  Player* player = CreateTunedPlayer();
  bool ended = false;
  player->MoveAuto({1.0f, 0.0f, 3.0f}, {1.0f, 0.0f, 3.0f}, true, 1.0f, nullptr, [&](Vector3) { ended = true; });
  // No frame has been stepped, so the end callback ran before MoveAuto returned. Whatever a
  // callback uses must be ready before the call.
  EXPECT_TRUE(ended);
  ExpectNear(player->GetTransform().Position(), {1.0f, 0.0f, 3.0f});
}

TEST_F(PlayerMovementTest, AcceleratingMovesGainSpeedWithDistanceAndTheRampLiftsTheFeet) {
  struct AccelCase {
    bool ramp;  // MoveAccel, else MoveEndMiniGame
    const char* trigger;
    float lift;
  };
  for (const AccelCase& c : {AccelCase{true, "Crouch", 0.2f}, AccelCase{false, "Balance", 0.0f}}) {
    SCOPED_TRACE(c.trigger);
    Player* player = CreateTunedPlayer();
    // With the factor 3 the speed climbs from 4 to 12 over the 16 units, so it is 8 half way.
    player->m_MoveSpeed = 4.0f;
    std::vector<float> zs;
    bool ended = false;
    auto onMove = [&](Vector3) { zs.push_back(player->GetTransform().Position().z); };
    auto onEnd = [&](Vector3) { ended = true; };
    if (c.ramp)
      player->MoveAccel({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 16.0f}, true, 3.0f, onMove, onEnd);
    else
      player->MoveEndMiniGame({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 16.0f}, true, 3.0f, onMove, onEnd);
    EXPECT_TRUE(player->m_Animator->GetTrigger(c.trigger));
    EXPECT_EQ(PlayerTestAccess::LastAnimTrigger(*player), c.trigger);
    // FramesUntil gives -1 when the move never ends, which this rejects.
    ASSERT_GT(FramesUntil([&] { return ended; }), 0);
    // Each step adds the speed of the step before: 4 at the start, then 4 + 8 * covered / 16.
    ASSERT_GE(zs.size(), 3u);
    EXPECT_NEAR(zs[1] - zs[0], 4.0f / 64.0f, 1e-5f);
    // With zs[1] at 0.0625 the speed is 4.03125, so this step covers about 0.06299, slightly more
    // than the first.
    EXPECT_NEAR(zs[2] - zs[1], (4.0f + 8.0f * zs[1] / 16.0f) / 64.0f, 1e-5f);
    // Measured after the end: the crouch's lift is still there when the move is over.
    EXPECT_NEAR(player->m_RightFootTr->LocalPosition().y - PlayerTestAccess::BaseFootY(*player), c.lift, 1e-5f);
    ExpectNear(player->GetTransform().Position(), {0.0f, 0.0f, 16.0f});
    GetWorld().DestroyImmediate(&player->GetGameObject());
  }
}

TEST_F(PlayerMovementTest, AHandGrabHangsFromThePathAndTurnsBackAfterwards) {
  Player* player = CreateTunedPlayer();
  player->m_HandGrabJumpCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  // Ups along +x give a normal pointing up for a path that runs along +z.
  const Path path({{0.0f, 10.0f, 10.0f}, {0.0f, 10.0f, 30.0f}}, false, {Vec::Right, Vec::Right});
  // The hanging positions below depend on an upward normal, so a flipped path stops the test here.
  ASSERT_NEAR(path.GetNormalAtDistance(0.0f).y, 1.0f, 1e-4f);

  std::vector<Vector3> grabPoints;
  bool hanging = false;
  bool done = false;
  // Starts the hanging move from the jump's own end callback, so no frame passes between the two.
  player->JumpHandGrab(path, 30.0f, 0.5f, [&](Vector3, float height) {
    EXPECT_FLOAT_EQ(height, 0.0f);
    hanging = true;
    player->MoveHandGrab(
        path, true, [&](Vector3 grab) { grabPoints.push_back(grab); }, [&](Vector3) { done = true; });
  });
  // Already true before the first frame: the hands take hold as the jump begins, not when it
  // arrives.
  EXPECT_TRUE(player->m_LeftHandIK->IsEnabled());
  EXPECT_FALSE(MarkersVisible());
  EXPECT_EQ(PlayerTestAccess::LastAnimTrigger(*player), "Idle");

  ASSERT_GT(FramesUntil([&] { return hanging; }), 0);
  ExpectNear(player->GetTransform().Position(), {0.0f, 3.0f, 10.0f});  // 7 below the grab point
  // The hand targets ride on the body, which takes its last step after they are placed.
  ExpectNear(player->m_LeftHandTr->Position(), {-0.5f, 10.0f, 10.0f}, 0.2f);
  ExpectNear(player->m_RightHandTr->Position(), {0.5f, 10.0f, 10.0f}, 0.2f);

  // 20 units at 10 per second.
  const int frames = FramesUntil([&] { return done; });
  // 20 / 10 = 2 s, or 128 frames, give or take one for the last step.
  EXPECT_NEAR(frames, 128, 1);
  ASSERT_GE(grabPoints.size(), 2u);
  ExpectNear(grabPoints[0], {0.0f, 10.0f, 10.0f}, 1e-3f);  // reported one step late
  EXPECT_NEAR(grabPoints[1].z, 10.0f + 10.0f / 64.0f, 1e-3f);

  // Turned away on purpose, so that FinishHandGrab has 40 degrees to undo.
  player->GetTransform().SetRotation(Rot::Euler(0.0f, 40.0f, 0.0f));
  player->FinishHandGrab();
  EXPECT_FALSE(player->m_LeftHandIK->IsEnabled());
  // Half a second is 32 frames: after 31 the turn is still running, and the next one completes it.
  m_Driver.Step(31);
  EXPECT_FALSE(MarkersVisible());  // the turn takes half a second
  m_Driver.Step();
  EXPECT_TRUE(MarkersVisible());
  EXPECT_NEAR(Rot::Angle(player->GetTransform().Rotation(), Rot::Identity), 0.0f, 1e-3f);
}

TEST_F(PlayerMovementTest, GoToNextElementSetsTheCameraPassesThenPlaysTheNext) {
  CreateTunedPlayer();
  AddElement("A", {0.0f, 3.0f, 5.0f});
  FakeElement* b = AddElement("B", {0.0f, 1.0f, 9.0f});
  // The first call has no element to pass and only plays A. The second passes A, then plays B.
  m_Player->GoToNextElement();
  m_Player->GoToNextElement();
  // 3.000000 is A's height as std::to_string prints it. It shows in A's Pass line, so the camera
  // target was set before Pass ran.
  const std::vector<std::string> expected = {"Play A", "Pass A camera 3.000000", "Play B"};
  EXPECT_EQ(m_Log, expected);
  EXPECT_EQ(m_Player->CurrentElement(), b);
  EXPECT_EQ(b->m_Player, m_Player);
}

TEST_F(PlayerMovementTest, AGameRunsTheQueueThenJumpsToTheEndAndWins) {
  Player* player = CreateTunedPlayer();
  AddElement("A", {0.0f, 0.0f, 6.0f}, true);
  AddElement("B", {0.0f, 2.0f, 12.0f}, true);
  // Where the last jump goes once B has landed and the queue is empty.
  GameManager::Instance()->m_ElementQueue.m_EndPos = {0.0f, 0.0f, 20.0f};

  ChangePhase(GamePhase::GAME);
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_TRUE(player->IsInputting());
  EXPECT_TRUE(MarkersVisible());
  // Entering GAME has played A inside the call, before any frame.
  ASSERT_EQ(m_Log.size(), 1u);

  // Each element pulls the player onto itself and calls GoToNextElement at the landing, so the run
  // needs nothing but frames.
  ASSERT_GT(FramesUntil([&] { return Phase() == GamePhase::SUCCESS; }), 0);
  const std::vector<std::string> expected = {"Play A", "Pass A camera 0.000000", "Play B", "Pass B camera 2.000000"};
  EXPECT_EQ(m_Log, expected);
  EXPECT_FALSE(player->CurrentElement());
  ExpectNear(player->GetTransform().Position(), {0.0f, 0.0f, 20.0f});
  ExpectNear(PlayerTestAccess::EndPos(*player), {0.0f, 0.0f, 20.0f});
  EXPECT_NEAR(player->GetTransform().EulerAngles().y, 180.0f, 1e-3f);  // facing back along the run
  EXPECT_TRUE(player->m_Animator->GetTrigger("Win"));
  EXPECT_NE(PlayerTestAccess::LastAnimTrigger(*player), "Win");  // not recorded for the clones
  // From here the animation may move the body itself, and with the foot IKs off the legs are no
  // longer held to their targets.
  EXPECT_TRUE(player->m_Animator->ApplyRootMotion());
  for (LimbIK* ik : player->m_FootIKs) EXPECT_FALSE(ik->IsEnabled());
  EXPECT_FALSE(MarkersVisible());
  EXPECT_FALSE(player->IsPlaying());
}

}  // namespace
}  // namespace player_test
