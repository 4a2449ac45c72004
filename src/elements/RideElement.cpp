/*
 * Holds what the two-platform rides share: the jump to the raised start, the mirrored platforms,
 * the colour boundary and the ride effects. Play stores the player and sets the jump going; its
 * landing calls the derived class's OnJumpEnded, which must start the move and pass OnMove as the
 * frame callback. Effects begun by StartRideEffects last until Pass.
 */
#include "elements/RideElement.h"

#include "elements/RideTile.h"
#include "engine/Fields.h"
#include "engine/Render.h"
#include "engine/Transform.h"
#include "player/Player.h"
#include "presentation/SoundManager.h"
#include "presentation/Speedlines.h"

namespace straddle {

void RideElement::Describe(Fields& fields) {
  PatternElement::Describe(fields);
  fields.Field("m_RideTileHeight", m_RideTileHeight);
  fields.Required("m_LeftTile", m_LeftTile);
  fields.Required("m_RightTile", m_RightTile);
  fields.Field("m_Renderers", m_Renderers);
  fields.Field("m_TopRenderers", m_TopRenderers);
}

void RideElement::Awake() {
  PatternElement::Awake();
  m_Speedlines = Speedlines::Instance();
  // Built once from both lists, so they must be filled before Awake and later additions are not
  // picked up here.
  m_PassedLook.Build({&m_Renderers, &m_TopRenderers});
}

Vector3 RideElement::RideStart() const { return Raised(GetTransform().Position()); }

void RideElement::Play(Player* player) {
  // Stored before the jump starts, because OnMove and the derived callbacks read m_Player
  // unchecked.
  m_Player = player;
  m_Player->JumpAuto(
      RideStart(), [this](Vector3 footPos, float jumpHeight) { OnJump(footPos, jumpHeight); },
      [this](Vector3 footPos, float jumpHeight) { OnJumpEnded(footPos, jumpHeight); }, false, 0.0f);
}

void RideElement::OnJump(Vector3 footPos, float jumpHeight) {
  (void)jumpHeight;
  RideTile::FollowFeet(*m_LeftTile, *m_RightTile, footPos.x);
}

void RideElement::StartRideEffects() {
  if (m_SoundManager) m_SoundManager->PlayRoller();
  if (m_Speedlines) m_Speedlines->Play();
}

void RideElement::OnMove(Vector3 footPos) {
  // The boundary follows the body, not the foot.
  m_PassedLook.MoveBoundary(m_Player->GetTransform().Position());
  // A right foot at x 0.4 puts the platforms at -0.4 and 0.4, with equal height and z.
  m_LeftTile->UpdatePos(-footPos.x, footPos.y, footPos.z);
  m_RightTile->UpdatePos(footPos.x, footPos.y, footPos.z);
}

// Safe to call whether or not the effects were started by this ride's landing only as far as the
// stop calls allow; both objects may be null and are checked.
void RideElement::Pass() {
  if (m_SoundManager) m_SoundManager->Stop();
  if (m_Speedlines) m_Speedlines->Stop();
}

// Once this has run, a caller must skip OnMove for the frame, since that would position the
// platforms again.
void RideElement::DropTiles() {
  m_LeftTile->Die();
  m_RightTile->Die();
}

}  // namespace straddle
