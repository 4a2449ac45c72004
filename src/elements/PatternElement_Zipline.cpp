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

void PatternElement_Zipline::Describe(Fields& fields) {
  PatternElement_HandGrab::Describe(fields);
  fields.Field("m_HandBar", m_HandBar);
  fields.Field("m_BarOffset", m_BarOffset);
  fields.Field("m_Wheels", m_Wheels);
  fields.Field("m_WheelRotSpeed", m_WheelRotSpeed);
  if (!m_HandBar) fields.Fail(fields.Where("m_HandBar"), "must name the hand bar");
  for (size_t i = 0; i < m_Wheels.size(); ++i)
    if (!m_Wheels[i]) fields.Fail(fields.Where("m_Wheels"), "entry " + std::to_string(i) + " names no wheel");
}

void PatternElement_Zipline::OnMove(Vector3 pos) {
  m_HandBar->SetPosition(pos + m_BarOffset);
  const float angle = m_WheelRotSpeed * Time::DeltaTime();
  for (Transform* wheel : m_Wheels) wheel->Rotate({angle, 0.0f, 0.0f});
  for (ProgressiveColor* progressive : m_ProgressiveColors) progressive->UpdatePosition(pos);
}

void PatternElement_Zipline::OnMoveEnded(Vector3 footPos) {
  PatternElement_HandGrab::OnMoveEnded(footPos);
  for (ProgressiveColor* progressive : m_ProgressiveColors)
    progressive->UpdatePosition(footPos + Vec::Forward * c_EndBoundaryDistance);
}

}  // namespace straddle
