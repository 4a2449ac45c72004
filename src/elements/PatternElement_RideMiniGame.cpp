/*
 * Plays the closing ride as a chain of player callbacks: Play starts a jump, the landing starts an
 * accelerated move, and each move frame either ends the ride on an obstacle or advances platforms,
 * progress and step. Two values carry over between frames: m_LastFootPos, where the next sweep
 * begins, and m_StepIndex, which picks the multiplier a hit pays. A fatal hit and an undisturbed
 * finish both report through onEndMultiplier, but only the finish hands over to the next element.
 * Sound, speed lines and the progress display are optional and checked before use.
 */
#include "elements/PatternElement_RideMiniGame.h"

#include "elements/IEndMiniGameDisplay.h"
#include "elements/RideSteering.h"
#include "elements/RideTile.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "player/Player.h"
#include "presentation/SoundManager.h"
#include "presentation/Speedlines.h"

namespace straddle {

STRADDLE_COMPONENT(PatternElement_RideMiniGame);

void PatternElement_RideMiniGame::Describe(Fields& fields) {
  PatternElement::Describe(fields);
  fields.Field("m_RideTileHeight", m_RideTileHeight);
  fields.Required("m_LeftTile", m_LeftTile);
  fields.Required("m_RightTile", m_RightTile);
  fields.Required("m_StepTrs", m_StepTrs).EachNames("marker");
  fields.Required("m_Multipliers", m_Multipliers);
  fields.Required("m_FinalMultiplier", m_FinalMultiplier);
  // PlaceObstacles draws an index into this list for every marker, so an empty list would leave it
  // nothing to pick.
  fields.Required("m_ObstaclePrefabs", m_ObstaclePrefabs).NotEmpty();
  fields.Field("m_AccelFactor", m_AccelFactor);
  fields.Required("m_EndDistance", m_EndDistance);
  // The ride indexes both lists by step and draws from the templates.
  if (m_Multipliers.size() < m_StepTrs.size())
    fields.Fail(fields.Where("m_Multipliers"), "needs one multiplier per step marker");
}

void PatternElement_RideMiniGame::Awake() {
  PatternElement::Awake();
  m_Speedlines = Speedlines::Instance();
  m_EndMiniGameView = IEndMiniGameDisplay::Current();
  PlaceObstacles();
  m_ObstacleMask = LayerMask::GetMask({"Obstacle"});
}

// Drawn from the shared generator while the level is generated, so the
// corridor follows from the level's seed.
void PatternElement_RideMiniGame::PlaceObstacles() {
  const int count = static_cast<int>(m_ObstaclePrefabs.size());
  // One draw per marker, made before the template is built, so a template that fails to build
  // still uses up its draw and the later markers get the same obstacles.
  for (Transform* step : m_StepTrs) {
    const int index = Random::Range(0, count);
    GameObject* obstacle = Instantiate(m_ObstaclePrefabs[static_cast<size_t>(index)], step);
    // A template that cannot be built has said so once; the corridor has a gap there.
    if (!obstacle) continue;
    // The obstacle is a child of its marker, so a zero local pose puts it exactly at the marker's
    // position and orientation.
    obstacle->GetTransform().SetLocalPosition(Vec::Zero);
    obstacle->GetTransform().SetLocalRotation(Rot::Identity);
  }
}

void PatternElement_RideMiniGame::Play(Player* player) {
  // Back to the first step, so a hit before the second marker is passed pays m_Multipliers[0].
  m_StepIndex = 0;
  m_Player = player;
  m_Player->JumpAuto(
      GetTransform().Position() + Vec::Up * m_RideTileHeight,
      [this](Vector3 footPos, float jumpHeight) { OnJump(footPos, jumpHeight); },
      [this](Vector3 footPos, float jumpHeight) { OnJumpEnded(footPos, jumpHeight); }, false, 0.0f);
}

void PatternElement_RideMiniGame::OnJump(Vector3 footPos, float jumpHeight) {
  (void)jumpHeight;
  RideTile::FollowFeet(*m_LeftTile, *m_RightTile, footPos.x);
}

void PatternElement_RideMiniGame::OnJumpEnded(Vector3 footPos, float jumpHeight) {
  (void)jumpHeight;
  if (m_SoundManager) m_SoundManager->PlayRoller();
  if (m_Speedlines) m_Speedlines->Play();
  // The same point the jump was aimed at, worked out again from the element, so the ride's line
  // does not depend on where the foot came down.
  const Vector3 start = GetTransform().Position() + Vec::Up * m_RideTileHeight;
  const Vector3 end = start + Vec::Forward * m_EndDistance;
  // OnMove measures progress against this range: with a start at z 100 and m_EndDistance 50 it
  // holds 100 and 150, and a foot at z 125 shows 0.5.
  m_ZRange = Vector2(start.z, end.z);
  if (m_EndMiniGameView) {
    m_EndMiniGameView->ShowProgress();
    m_EndMiniGameView->SetPercent(0.0f);
  }
  // Must be set before the move begins, or the first sweep would start from a stale point and
  // could cross obstacles the foot never passed.
  m_LastFootPos = footPos;
  m_Player->MoveEndMiniGame(
      start, end, true, m_AccelFactor, [this](Vector3 pos) { OnMove(pos); }, [this](Vector3 pos) { OnMoveEnded(pos); });
}

void PatternElement_RideMiniGame::OnMove(Vector3 footPos) {
  // A fatal hit leaves at once: the platforms have just been told to die and must not be placed
  // under the feet again. An absorbed hit returns false and the frame goes on as usual.
  if (HitsObstacle(footPos)) return;
  // Only the right foot's position comes in; the left platform gets the same height and z with x
  // mirrored about zero.
  m_LeftTile->UpdatePos(-footPos.x, footPos.y, footPos.z);
  m_RightTile->UpdatePos(footPos.x, footPos.y, footPos.z);
  if (m_EndMiniGameView)
    m_EndMiniGameView->SetPercent(Mathf::Clamp01((footPos.z - m_ZRange.x) / (m_ZRange.y - m_ZRange.x)));
  UpdateStep();
  // Stored last, because HitsObstacle needs the previous frame's value. After an absorbed hit it
  // advances too, so the next sweep starts from the new position.
  m_LastFootPos = footPos;
}

// The foot is swept from where it was, so a fast frame cannot jump an obstacle.
bool PatternElement_RideMiniGame::HitsObstacle(Vector3 footPos) {
  RaycastHit hit;
  // The sweep covers just this frame's travel: a foot going from z 10.0 to 10.8 casts a sphere of
  // radius 0.1 over 0.8 units.
  const Vector3 delta = footPos - m_LastFootPos;
  if (!Physics::SphereCast(m_LastFootPos, c_KillDistance, delta, hit, Vec::Magnitude(delta), m_ObstacleMask))
    return false;
  // UpdateStep runs after this test, so the step is the one reached by the end of the previous
  // frame.
  const int multiplier = m_Multipliers[static_cast<size_t>(m_StepIndex)];
  if (!m_Player->DieEndMiniGame(multiplier)) return false;
  // The phase is already SUCCESS; the success screen reads the multiplier when
  // it shows, later.
  onEndMultiplier.Invoke(multiplier);
  if (m_EndMiniGameView) m_EndMiniGameView->OnFinishMiniGame();
  m_LeftTile->Die();
  m_RightTile->Die();
  return true;
}

// At most one step per frame, whatever the distance covered.
void PatternElement_RideMiniGame::UpdateStep() {
  // Converted to int before subtracting, so an empty list gives -1 and the test below fails
  // instead of the unsigned size wrapping round.
  const int last = static_cast<int>(m_StepTrs.size()) - 1;
  // Compares the body's z, not the foot's, with the next marker. With markers at z 10, 20 and 30
  // and index 0, a body at 21 moves the index to 1; at the last marker the index stays put.
  if (m_StepIndex < last &&
      m_Player->GetTransform().Position().z > m_StepTrs[static_cast<size_t>(m_StepIndex) + 1]->Position().z)
    ++m_StepIndex;
}

void PatternElement_RideMiniGame::OnMoveEnded(Vector3 footPos) {
  (void)footPos;
  if (m_SoundManager) m_SoundManager->Stop();
  // The multiplier is announced before the hand-over, so listeners have it by the time the next
  // element starts.
  onEndMultiplier.Invoke(m_FinalMultiplier);
  if (m_EndMiniGameView) {
    m_EndMiniGameView->SetFinalStep();
    m_EndMiniGameView->OnFinishMiniGame();
  }
  m_Player->GoToNextElement();
}

bool PatternElement_RideMiniGame::BotFootTarget(const Player& player, bool miss, float& footX) const {
  const std::vector<Aabb> obstacles = RideSteering::LayerBounds(GetGameObject(), m_ObstacleMask);
  // Without obstacles there is nothing to steer by; footX is left unwritten and the caller must go
  // by the false result.
  if (obstacles.empty()) return false;
  if (miss) return RideSteering::IntoObstacle(obstacles, player.GetRightFootPos().z, footX);
  // Passing m_AccelFactor stretches the look-ahead to suit the ride's higher speed.
  footX = RideSteering::AvoidObstacles(obstacles, player, m_AccelFactor, c_KillDistance);
  return true;
}

}  // namespace straddle
