#include "elements/PatternElement_RideRamp.h"

#include "elements/RideTile.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Render.h"
#include "engine/Transform.h"
#include "player/Player.h"
#include "presentation/MainCamera.h"
#include "presentation/ProgressiveColor.h"
#include "presentation/SoundManager.h"
#include "presentation/Speedlines.h"

namespace straddle {

STRADDLE_COMPONENT(PatternElement_RideRamp);

void PatternElement_RideRamp::Describe(Fields& fields) {
  PatternElement::Describe(fields);
  fields.Field("m_RideTileHeight", m_RideTileHeight);
  fields.Required("m_LeftTile", m_LeftTile);
  fields.Required("m_RightTile", m_RightTile);
  fields.Field("m_Renderers", m_Renderers);
  fields.Field("m_TopRenderers", m_TopRenderers);
  fields.Required("m_AccelFactor", m_AccelFactor);
  fields.Required("m_BoostStartPos", m_BoostStartPos);
  fields.Required("m_RampStartPos", m_RampStartPos);
  fields.Required("m_RampEndPos", m_RampEndPos);
}

void PatternElement_RideRamp::Awake() {
  PatternElement::Awake();
  m_Speedlines = Speedlines::Instance();
  m_MainCamera = MainCamera::Instance();
  m_NormalColors.clear();
  m_ProgressiveColors.clear();
  ProgressiveColor::SortRenderers(m_Renderers, m_NormalColors, m_ProgressiveColors);
  ProgressiveColor::SortRenderers(m_TopRenderers, m_NormalColors, m_ProgressiveColors);
}

void PatternElement_RideRamp::Play(Player* player) {
  m_Player = player;
  m_Player->JumpAuto(
      Raised(GetTransform().Position()), [this](Vector3 footPos, float jumpHeight) { OnJump(footPos, jumpHeight); },
      [this](Vector3 footPos, float jumpHeight) { OnJumpEnded(footPos, jumpHeight); }, false, 0.0f);
}

void PatternElement_RideRamp::OnJump(Vector3 footPos, float jumpHeight) {
  (void)jumpHeight;
  RideTile::FollowFeet(*m_LeftTile, *m_RightTile, footPos.x);
}

void PatternElement_RideRamp::OnJumpEnded(Vector3 footPos, float jumpHeight) {
  (void)footPos;
  (void)jumpHeight;
  if (m_SoundManager) m_SoundManager->PlayRoller();
  if (m_Speedlines) m_Speedlines->Play();
  const Vector3 origin = GetTransform().Position();
  // The boost point's x and z at the element's own height.
  const Vector3 boost = m_BoostStartPos->Position();
  m_Player->MoveAuto(
      Raised(origin), Raised({boost.x, origin.y, boost.z}), true, 1.0f, [this](Vector3 pos) { OnMove(pos); },
      [this](Vector3 pos) { OnStartMoveEnded(pos); });
}

void PatternElement_RideRamp::OnStartMoveEnded(Vector3 footPos) {
  (void)footPos;
  m_MainCamera->SetFOVFactor(c_BoostFOVFactor, c_BoostFOVLerpSpeed);
  if (m_Speedlines) m_Speedlines->SetSpeed(c_BoostLinesSpeed, c_BoostLinesDuration);
  m_Player->MoveAccel(
      Raised(m_BoostStartPos->Position()), Raised(m_RampStartPos->Position()), true, m_AccelFactor,
      [this](Vector3 pos) { OnMove(pos); }, [this](Vector3 pos) { OnAccelerationEnded(pos); });
}

void PatternElement_RideRamp::OnAccelerationEnded(Vector3 footPos) {
  (void)footPos;
  m_MainCamera->SetFOVFactor(1.0f, c_RampFOVLerpSpeed);
  if (m_Speedlines) m_Speedlines->SetSpeed(1.0f, c_RampLinesDuration);
  m_Player->MoveAuto(
      Raised(m_RampStartPos->Position()), Raised(m_RampEndPos->Position()), true, m_AccelFactor,
      [this](Vector3 pos) { OnMove(pos); }, [this](Vector3 pos) { OnRampEnded(pos); });
}

void PatternElement_RideRamp::OnRampEnded(Vector3 footPos) {
  (void)footPos;
  m_Player->GoToNextElement();
}

// The ride frame: boundaries at the player's z, platforms under the feet.
void PatternElement_RideRamp::OnMove(Vector3 footPos) {
  const Vector3 playerPos = m_Player->GetTransform().Position();
  for (ProgressiveColor* progressive : m_ProgressiveColors) progressive->UpdatePosition(playerPos);
  m_LeftTile->UpdatePos(-footPos.x, footPos.y, footPos.z);
  m_RightTile->UpdatePos(footPos.x, footPos.y, footPos.z);
}

void PatternElement_RideRamp::Pass() {
  if (m_SoundManager) m_SoundManager->Stop();
  if (m_Speedlines) m_Speedlines->Stop();
}

}  // namespace straddle
