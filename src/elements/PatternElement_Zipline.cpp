/*
 * Adds the zipline's moving parts to the hand grab: each move frame places the bar, turns the
 * wheels and shifts the colour boundary, and the end of the ride pushes that boundary ahead. Jump,
 * ride and hand-over stay with the base class.
 */
#include "elements/PatternElement_Zipline.h"

#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace straddle {

STRADDLE_COMPONENT(PatternElement_Zipline);

void PatternElement_Zipline::Describe(Fields& fields) {
  PatternElement_HandGrab::Describe(fields);
  fields.Field("m_HandBar", m_HandBar).Names("the hand bar");
  fields.Field("m_BarOffset", m_BarOffset);
  fields.Field("m_Wheels", m_Wheels).EachNames("wheel");
  fields.Field("m_WheelRotSpeed", m_WheelRotSpeed);
}

void PatternElement_Zipline::OnMove(Vector3 pos) {
  m_HandBar->SetPosition(pos + m_BarOffset);
  // Scaled by frame time so the spin does not depend on frame rate: 360 degrees per second over a
  // 0.02 s frame gives 7.2 degrees.
  const float angle = m_WheelRotSpeed * Time::DeltaTime();
  for (Transform* wheel : m_Wheels) wheel->Rotate({angle, 0.0f, 0.0f});
  m_PassedLook.MoveBoundary(pos);
}

void PatternElement_Zipline::OnMoveEnded(Vector3 footPos) {
  PatternElement_HandGrab::OnMoveEnded(footPos);
  // Set after the base call so that this boundary is the one that remains: a foot at z 50 leaves
  // it at z 60.
  m_PassedLook.MoveBoundary(footPos + Vec::Forward * c_EndBoundaryDistance);
}

}  // namespace straddle
