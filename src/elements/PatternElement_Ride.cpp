/*
 * Fills in the middle of a ride: once the jump lands it starts one straight move, and at that
 * move's end it completes the track's look and hands the player on.
 */
#include "elements/PatternElement_Ride.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Transform.h"
#include "player/Player.h"

namespace straddle {

STRADDLE_COMPONENT(PatternElement_Ride);

void PatternElement_Ride::Describe(Fields& fields) {
  RideElement::Describe(fields);
  fields.Required("m_EndDistance", m_EndDistance);
}

void PatternElement_Ride::OnJumpEnded(Vector3 footPos, float jumpHeight) {
  (void)footPos;
  (void)jumpHeight;
  StartRideEffects();
  const Vector3 start = RideStart();
  // A start at z 5 with an m_EndDistance of 20 ends at z 25.
  const Vector3 end = start + Vec::Forward * m_EndDistance;
  m_Player->MoveAuto(
      start, end, true, 1.0f, [this](Vector3 pos) { OnMove(pos); }, [this](Vector3 pos) { OnMoveEnded(pos); });
}

void PatternElement_Ride::OnMoveEnded(Vector3 footPos) {
  (void)footPos;
  // Reads the body's position before the hand-over, while the player still stands where this ride
  // ended.
  m_PassedLook.Finish(m_Player->GetTransform().Position());
  m_Player->GoToNextElement();
}

}  // namespace straddle
