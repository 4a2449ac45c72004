/*
 * Runs the ride as a chain of player callbacks: Play starts a jump, the landing starts the forward
 * move, and each frame of that move tests for obstacles before it updates platforms, progress bar
 * and step. Awake fills the corridor and builds the layer mask shared by the hit test and the
 * bot's steering. The chain shares m_Player, m_StepIndex, m_ZRange and m_LastFootPos, so Play must
 * come first, and the landing must set the last two before the first ride frame. The ride ends in
 * HitsObstacle or in OnMoveEnded, and each sets the end multiplier.
 */
#include "elements/PatternElement_RideMiniGame.h"

#include "elements/RideSteering.h"
#include "elements/RideTile.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "level/GameManager.h"
#include "player/Player.h"
#include "presentation/SoundManager.h"
#include "presentation/Speedlines.h"
#include "screens/EndMiniGameView.h"

namespace straddle {

STRADDLE_COMPONENT(PatternElement_RideMiniGame);

void PatternElement_RideMiniGame::Describe(Fields& _Fields) {
  PatternElement::Describe(_Fields);
  _Fields.Field("m_RideTileHeight", m_RideTileHeight);
  _Fields.Required("m_LeftTile", m_LeftTile);
  _Fields.Required("m_RightTile", m_RightTile);
  _Fields.Required("m_StepTrs", m_StepTrs);
  _Fields.Required("m_Multipliers", m_Multipliers);
  _Fields.Required("m_FinalMultiplier", m_FinalMultiplier);
  _Fields.Required("m_ObstaclePrefabs", m_ObstaclePrefabs);
  _Fields.Field("m_AccelFactor", m_AccelFactor);
  _Fields.Required("m_EndDistance", m_EndDistance);
  // The ride indexes both lists by step and draws from the templates.
  if (m_Multipliers.size() < m_StepTrs.size())
    _Fields.Fail(_Fields.Where("m_Multipliers"), "needs one multiplier per step marker");
  // PlaceObstacles draws an index below the list's size, so an empty list would leave it nothing
  // to pick.
  if (m_ObstaclePrefabs.empty()) _Fields.Fail(_Fields.Where("m_ObstaclePrefabs"), "must not be empty");
  for (size_t i = 0; i < m_StepTrs.size(); ++i)
    if (!m_StepTrs[i]) _Fields.Fail(_Fields.Where("m_StepTrs"), "entry " + std::to_string(i) + " names no marker");
}

void PatternElement_RideMiniGame::Awake() {
  PatternElement::Awake();
  // Speedlines and the end view are tested before each use and may be absent; GameManager is used
  // without a test, so the ride needs one.
  m_Speedlines = Speedlines::Instance();
  m_EndMiniGameView = EndMiniGameView::Instance();
  m_GameManager = GameManager::Instance();
  PlaceObstacles();
  m_ObstacleMask = LayerMask::GetMask({"Obstacle"});
}

// Drawn from the shared generator while the level is generated, so the
// corridor follows from the level's seed.
void PatternElement_RideMiniGame::PlaceObstacles() {
  const int count = static_cast<int>(m_ObstaclePrefabs.size());
  for (Transform* step : m_StepTrs) {
    // One draw per marker, in list order: adding or removing a marker shifts every later draw from
    // the shared generator.
    const int index = Random::Range(0, count);
    GameObject* obstacle = Instantiate(m_ObstaclePrefabs[static_cast<size_t>(index)], step);
    obstacle->GetTransform().SetLocalPosition(Vec::Zero);
    obstacle->GetTransform().SetLocalRotation(Rot::Identity);
  }
}

void PatternElement_RideMiniGame::Play(Player* _Player) {
  m_StepIndex = 0;
  m_Player = _Player;
  m_Player->JumpAuto(
      GetTransform().Position() + Vec::Up * m_RideTileHeight,
      [this](Vector3 _FootPos, float _JumpHeight) { OnJump(_FootPos, _JumpHeight); },
      [this](Vector3 _FootPos, float _JumpHeight) { OnJumpEnded(_FootPos, _JumpHeight); }, false, 0.0f);
}

void PatternElement_RideMiniGame::OnJump(Vector3 _FootPos, float _JumpHeight) {
  (void)_JumpHeight;
  RideTile::FollowFeet(*m_LeftTile, *m_RightTile, _FootPos.x);
}

void PatternElement_RideMiniGame::OnJumpEnded(Vector3 _FootPos, float _JumpHeight) {
  (void)_JumpHeight;
  if (m_SoundManager) m_SoundManager->PlayRoller();
  if (m_Speedlines) m_Speedlines->Play();
  const Vector3 start = GetTransform().Position() + Vec::Up * m_RideTileHeight;
  const Vector3 end = start + Vec::Forward * m_EndDistance;
  m_ZRange = Vector2(start.z, end.z);
  if (m_EndMiniGameView) {
    m_EndMiniGameView->Show();
    m_EndMiniGameView->SetPercent(0.0f);
  }
  // The first sweep starts here. Without this it would stretch from the world origin, or from
  // where an earlier ride stopped.
  m_LastFootPos = _FootPos;
  m_Player->MoveEndMiniGame(
      start, end, true, m_AccelFactor, [this](Vector3 _Pos) { OnMove(_Pos); },
      [this](Vector3 _Pos) { OnMoveEnded(_Pos); });
}

void PatternElement_RideMiniGame::OnMove(Vector3 _FootPos) {
  // A hit that ends the ride skips the rest of the frame, so the platforms are not moved again
  // after their Die().
  if (HitsObstacle(_FootPos)) return;
  // The left platform is given the right foot's x mirrored about world x = 0: a foot at 1.5 gives
  // -1.5 and 1.5.
  m_LeftTile->UpdatePos(-_FootPos.x, _FootPos.y, _FootPos.z);
  m_RightTile->UpdatePos(_FootPos.x, _FootPos.y, _FootPos.z);
  // With the start at z 100 and m_EndDistance 50, a foot at z 120 gives 20 / 50 = 0.4.
  if (m_EndMiniGameView)
    m_EndMiniGameView->SetPercent(Mathf::Clamp01((_FootPos.z - m_ZRange.x) / (m_ZRange.y - m_ZRange.x)));
  // Comes after the hit test, so an obstacle touched in this frame pays the step reached by the
  // end of the frame before.
  UpdateStep();
  m_LastFootPos = _FootPos;
}

// The foot is swept from where it was, so a fast frame cannot jump an obstacle.
bool PatternElement_RideMiniGame::HitsObstacle(Vector3 _FootPos) {
  RaycastHit hit;
  const Vector3 delta = _FootPos - m_LastFootPos;
  if (!Physics::SphereCast(m_LastFootPos, c_KillDistance, delta, hit, Vec::Magnitude(delta), m_ObstacleMask))
    return false;
  const int multiplier = m_Multipliers[static_cast<size_t>(m_StepIndex)];
  // False means the death was absorbed: OnMove then carries on with the frame as if nothing had
  // been touched.
  if (!m_Player->DieEndMiniGame(multiplier)) return false;
  // The phase is already SUCCESS; the success screen reads the multiplier when
  // it shows, later.
  m_GameManager->SetEndMultiplier(multiplier);
  if (m_EndMiniGameView) m_EndMiniGameView->OnFinishMiniGame();
  m_LeftTile->Die();
  m_RightTile->Die();
  return true;
}

// At most one step per frame, whatever the distance covered.
void PatternElement_RideMiniGame::UpdateStep() {
  const int last = static_cast<int>(m_StepTrs.size()) - 1;
  // With markers at z 10, 20 and 30, the index is 0 up to and including z 20, becomes 1 beyond it
  // and 2 beyond 30. Stopping at the last marker keeps it a valid index into m_Multipliers.
  if (m_StepIndex < last &&
      m_Player->GetTransform().Position().z > m_StepTrs[static_cast<size_t>(m_StepIndex + 1)]->Position().z)
    ++m_StepIndex;
}

void PatternElement_RideMiniGame::OnMoveEnded(Vector3 _FootPos) {
  (void)_FootPos;
  if (m_SoundManager) m_SoundManager->Stop();
  m_GameManager->SetEndMultiplier(m_FinalMultiplier);
  if (m_EndMiniGameView) {
    m_EndMiniGameView->SetFinalStep();
    m_EndMiniGameView->OnFinishMiniGame();
  }
  m_Player->GoToNextElement();
}

bool PatternElement_RideMiniGame::BotFootTarget(const Player& _Player, bool _Miss, float& _FootX) const {
  const std::vector<Aabb> obstacles = RideSteering::LayerBounds(GetGameObject(), m_ObstacleMask);
  if (obstacles.empty()) return false;
  // Fails, leaving _FootX alone, once no obstacle remains beside or ahead of the foot.
  if (_Miss) return RideSteering::IntoObstacle(obstacles, _Player.GetRightFootPos().z, _FootX);
  // The look-ahead distance scales with m_AccelFactor, the same factor the ride's move is given.
  _FootX = RideSteering::AvoidObstacles(obstacles, _Player, m_AccelFactor, c_KillDistance);
  return true;
}

}  // namespace straddle
