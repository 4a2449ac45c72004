/*
 * Adds the moving parts of a zipline to the hand grab: the bar, the wheels and the cable's colour
 * boundary are updated on each frame of the ride.
 */
#include "elements/PatternElement_Zipline.h"

#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "presentation/ProgressiveColor.h"

namespace straddle {

STRADDLE_COMPONENT(PatternElement_Zipline);

void PatternElement_Zipline::Describe(Fields& _Fields) {
  PatternElement_HandGrab::Describe(_Fields);
  _Fields.Field("m_HandBar", m_HandBar);
  _Fields.Field("m_BarOffset", m_BarOffset);
  _Fields.Field("m_Wheels", m_Wheels);
  _Fields.Field("m_WheelRotSpeed", m_WheelRotSpeed);
  if (!m_HandBar) _Fields.Fail(_Fields.Where("m_HandBar"), "must name the hand bar");
  for (size_t i = 0; i < m_Wheels.size(); ++i)
    if (!m_Wheels[i]) _Fields.Fail(_Fields.Where("m_Wheels"), "entry " + std::to_string(i) + " names no wheel");
}

void PatternElement_Zipline::OnMove(Vector3 _Pos) {
  // Set from the hands' point each frame rather than shifted by a step, so no error builds up
  // along the ride.
  m_HandBar->SetPosition(_Pos + m_BarOffset);
  // Scaling by frame time keeps the spin independent of the frame rate: 360 degrees per second
  // over 0.02 s turns a wheel by 7.2.
  const float angle = m_WheelRotSpeed * Time::DeltaTime();
  for (Transform* wheel : m_Wheels) wheel->Rotate({angle, 0.0f, 0.0f});
  for (ProgressiveColor* progressive : m_ProgressiveColors) progressive->UpdatePosition(_Pos);
}

void PatternElement_Zipline::OnMoveEnded(Vector3 _FootPos) {
  PatternElement_HandGrab::OnMoveEnded(_FootPos);
  // A foot ending at z 50 puts the boundary at z 60.
  for (ProgressiveColor* progressive : m_ProgressiveColors)
    progressive->UpdatePosition(_FootPos + Vec::Forward * c_EndBoundaryDistance);
}

}  // namespace straddle
