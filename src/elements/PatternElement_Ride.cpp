#include "elements/PatternElement_Ride.h"

#include "elements/RideTile.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Render.h"
#include "engine/Transform.h"
#include "presentation/EnvironmentManager.h"
#include "player/Player.h"
#include "presentation/ProgressiveColor.h"
#include "presentation/SoundManager.h"
#include "presentation/Speedlines.h"

namespace straddle {

STRADDLE_COMPONENT(PatternElement_Ride);

void PatternElement_Ride::Describe(Fields& fields) {
  PatternElement::Describe(fields);
  fields.Field("m_RideTileHeight", m_RideTileHeight);
  fields.Required("m_LeftTile", m_LeftTile);
  fields.Required("m_RightTile", m_RightTile);
  fields.Field("m_Renderers", m_Renderers);
  fields.Field("m_TopRenderers", m_TopRenderers);
  fields.Required("m_EndDistance", m_EndDistance);
}

void PatternElement_Ride::Awake() {
  PatternElement::Awake();
  m_Speedlines = Speedlines::Instance();
  m_EnvironmentManager = EnvironmentManager::Instance();
  m_NormalColors.clear();
  m_ProgressiveColors.clear();
  ProgressiveColor::SortRenderers(m_Renderers, m_NormalColors, m_ProgressiveColors);
  ProgressiveColor::SortRenderers(m_TopRenderers, m_NormalColors, m_ProgressiveColors);
}

Vector3 PatternElement_Ride::RideStart() const {
  const Transform& transform = GetTransform();
  return transform.Position() + Vec::Up * m_RideTileHeight;
}

void PatternElement_Ride::Play(Player* player) {
  m_Player = player;
  m_Player->JumpAuto(
      RideStart(), [this](Vector3 footPos, float jumpHeight) { OnJump(footPos, jumpHeight); },
      [this](Vector3 footPos, float jumpHeight) { OnJumpEnded(footPos, jumpHeight); }, false, 0.0f);
}

void PatternElement_Ride::OnJump(Vector3 footPos, float jumpHeight) {
  (void)jumpHeight;
  RideTile::FollowFeet(*m_LeftTile, *m_RightTile, footPos.x);
}

void PatternElement_Ride::OnJumpEnded(Vector3 footPos, float jumpHeight) {
  (void)footPos;
  (void)jumpHeight;
  if (m_SoundManager) m_SoundManager->PlayRoller();
  if (m_Speedlines) m_Speedlines->Play();
  const Vector3 start = RideStart();
  const Vector3 end = start + Vec::Forward * m_EndDistance;
  m_Player->MoveAuto(
      start, end, true, 1.0f, [this](Vector3 pos) { OnMove(pos); }, [this](Vector3 pos) { OnMoveEnded(pos); });
}

void PatternElement_Ride::OnMove(Vector3 footPos) {
  // The boundary follows the body, not the foot.
  const Vector3 playerPos = m_Player->GetTransform().Position();
  for (ProgressiveColor* progressive : m_ProgressiveColors) progressive->UpdatePosition(playerPos);
  m_LeftTile->UpdatePos(-footPos.x, footPos.y, footPos.z);
  m_RightTile->UpdatePos(footPos.x, footPos.y, footPos.z);
}

void PatternElement_Ride::OnMoveEnded(Vector3 footPos) {
  (void)footPos;
  if (m_EnvironmentManager)
    for (Renderer* renderer : m_NormalColors) m_EnvironmentManager->PaintPassed(*renderer);
  const Vector3 ahead = m_Player->GetTransform().Position() + Vec::Forward;
  for (ProgressiveColor* progressive : m_ProgressiveColors) progressive->UpdatePosition(ahead);
  m_Player->GoToNextElement();
}

void PatternElement_Ride::Pass() {
  if (m_SoundManager) m_SoundManager->Stop();
  if (m_Speedlines) m_Speedlines->Stop();
}

void PatternElement_Ride::DropTiles() {
  m_LeftTile->Die();
  m_RightTile->Die();
}

}  // namespace straddle
