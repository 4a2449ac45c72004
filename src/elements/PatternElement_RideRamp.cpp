/*
 * Chains three moves after the landing, each started by the end callback of the one before: to the
 * boost point, on to the ramp's start, then up the ramp. All three share the inherited OnMove as
 * their frame callback, so platforms and colour boundary behave alike throughout. Camera and
 * speed-line changes are made at the joints between moves, just before the next one starts.
 */
#include "elements/PatternElement_RideRamp.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Transform.h"
#include "player/Player.h"
#include "presentation/MainCamera.h"
#include "presentation/Speedlines.h"

namespace straddle {

STRADDLE_COMPONENT(PatternElement_RideRamp);

void PatternElement_RideRamp::Describe(Fields& fields) {
  RideElement::Describe(fields);
  // Required, like the three points below: the callbacks read the points without a null check.
  fields.Required("m_AccelFactor", m_AccelFactor);
  fields.Required("m_BoostStartPos", m_BoostStartPos);
  fields.Required("m_RampStartPos", m_RampStartPos);
  fields.Required("m_RampEndPos", m_RampEndPos);
}

void PatternElement_RideRamp::Awake() {
  RideElement::Awake();
  // The boost and ramp callbacks use this pointer unchecked, unlike m_Speedlines, so a camera must
  // exist when the element wakes.
  m_MainCamera = MainCamera::Instance();
}

void PatternElement_RideRamp::OnJumpEnded(Vector3 footPos, float jumpHeight) {
  (void)footPos;
  (void)jumpHeight;
  StartRideEffects();
  const Vector3 origin = GetTransform().Position();
  // The boost point's x and z at the element's own height.
  const Vector3 boost = m_BoostStartPos->Position();
  // Taking y from the element keeps this first move level: with the element at y 2, a boost point
  // at y 5 and a riding height of 0.5, it ends at y 2.5.
  m_Player->MoveAuto(
      Raised(origin), Raised({boost.x, origin.y, boost.z}), true, 1.0f, [this](Vector3 pos) { OnMove(pos); },
      [this](Vector3 pos) { OnStartMoveEnded(pos); });
}

void PatternElement_RideRamp::OnStartMoveEnded(Vector3 footPos) {
  (void)footPos;
  m_MainCamera->SetFOVFactor(c_BoostFOVFactor, c_BoostFOVLerpSpeed);
  if (m_Speedlines) m_Speedlines->SetSpeed(c_BoostLinesSpeed, c_BoostLinesDuration);
  // Unlike the first move, both ends use the markers' own heights.
  m_Player->MoveAccel(
      Raised(m_BoostStartPos->Position()), Raised(m_RampStartPos->Position()), true, m_AccelFactor,
      [this](Vector3 pos) { OnMove(pos); }, [this](Vector3 pos) { OnAccelerationEnded(pos); });
}

void PatternElement_RideRamp::OnAccelerationEnded(Vector3 footPos) {
  (void)footPos;
  // A factor of 1 restores the normal view. The lerp speed is 0.5 against 3 for the boost, so the
  // view narrows far more gently than it widened.
  m_MainCamera->SetFOVFactor(1.0f, c_RampFOVLerpSpeed);
  if (m_Speedlines) m_Speedlines->SetSpeed(1.0f, c_RampLinesDuration);
  // Passing m_AccelFactor as the speed factor carries on at the pace the acceleration built up to,
  // so there is no jolt at the foot of the ramp.
  m_Player->MoveAuto(
      Raised(m_RampStartPos->Position()), Raised(m_RampEndPos->Position()), true, m_AccelFactor,
      [this](Vector3 pos) { OnMove(pos); }, [this](Vector3 pos) { OnRampEnded(pos); });
}

void PatternElement_RideRamp::OnRampEnded(Vector3 footPos) {
  (void)footPos;
  m_Player->GoToNextElement();
}

}  // namespace straddle
