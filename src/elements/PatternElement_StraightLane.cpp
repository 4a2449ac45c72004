/*
 * Carries the player along a lane in two moves, a jump to the board and a straight run started by
 * the landing callback. During the run each frame drags the board along and moves the colour
 * boundary. Effects, sound and speed lines start together on landing and stay on through the
 * hand-over, until Pass stops them.
 */
#include "elements/PatternElement_StraightLane.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/ParticleSystem.h"
#include "engine/Render.h"
#include "engine/Transform.h"
#include "player/Player.h"
#include "presentation/SoundManager.h"
#include "presentation/Speedlines.h"

namespace straddle {

STRADDLE_COMPONENT(PatternElement_StraightLane);

void PatternElement_StraightLane::Describe(Fields& fields) {
  PatternElement::Describe(fields);
  fields.Field("m_BoardHeight", m_BoardHeight);
  // Checked on the values, not the keys: an override sets only what it changes.
  fields.Field("m_BoardTr", m_BoardTr).Names("the board");
  fields.Field("m_PathRenderers", m_PathRenderers);
  fields.Field("m_PathTopRenderers", m_PathTopRenderers);
  fields.Field("m_EndDistance", m_EndDistance);
  fields.Field("m_Effects", m_Effects).EachNames("particle effect");
}

void PatternElement_StraightLane::Awake() {
  PatternElement::Awake();
  m_Speedlines = Speedlines::Instance();
  // Takes both lists by address, after the fields have been filled in, so one boundary drives path
  // and top faces together.
  m_PassedLook.Build({&m_PathRenderers, &m_PathTopRenderers});
}

// Play and OnJumpEnded both call this, so the jump's target and the run's start cannot drift
// apart.
Vector3 PatternElement_StraightLane::BoardStart() const { return GetTransform().Position() + Vec::Up * m_BoardHeight; }

void PatternElement_StraightLane::Play(Player* player) {
  m_Player = player;
  // No frame callback is given, so the board stays where it is while the player is in the air.
  m_Player->JumpAuto(
      BoardStart(), nullptr, [this](Vector3 footPos, float jumpHeight) { OnJumpEnded(footPos, jumpHeight); }, false,
      0.0f);
}

void PatternElement_StraightLane::OnJumpEnded(Vector3 footPos, float jumpHeight) {
  (void)footPos;
  (void)jumpHeight;
  for (ParticleSystem* effect : m_Effects) effect->Play();
  if (m_SoundManager) m_SoundManager->PlayAutomatic();
  if (m_Speedlines) m_Speedlines->Play();
  const Vector3 start = BoardStart();
  // With the element at z 40 and m_EndDistance 25 the run ends at z 65, at the same x and height.
  const Vector3 end = start + Vec::Forward * m_EndDistance;
  // The third argument is false here, where the rides pass true: this move takes no steering. The
  // factor of 1 keeps the normal speed.
  m_Player->MoveAuto(
      start, end, false, 1.0f, [this](Vector3 pos) { OnMove(pos); }, [this](Vector3 pos) { OnMoveEnded(pos); });
}

void PatternElement_StraightLane::OnMove(Vector3 footPos) {
  // Read, changed in z alone and written back, which preserves the board's own x and height.
  Vector3 board = m_BoardTr->Position();
  board.z = footPos.z;
  m_BoardTr->SetPosition(board);
  // The boundary follows the body, not the foot.
  m_PassedLook.MoveBoundary(m_Player->GetTransform().Position());
}

void PatternElement_StraightLane::OnMoveEnded(Vector3 footPos) {
  (void)footPos;
  // The look is finished at the body's final position, before the hand-over passes control on.
  m_PassedLook.Finish(m_Player->GetTransform().Position());
  m_Player->GoToNextElement();
}

// Undoes what the landing switched on. Sound and speed lines may be absent and are checked; the
// entries of m_Effects are not.
void PatternElement_StraightLane::Pass() {
  for (ParticleSystem* effect : m_Effects) effect->Stop();
  if (m_SoundManager) m_SoundManager->Stop();
  if (m_Speedlines) m_Speedlines->Stop();
}

// False tells the caller there is no target, and footX is left unwritten.
bool PatternElement_StraightLane::BotFootTarget(const Player&, bool, float&) const { return false; }

}  // namespace straddle
