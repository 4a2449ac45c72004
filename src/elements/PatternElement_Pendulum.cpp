/*
 * Adds to the hand grab an arm that is turned after the hands on each ride frame, and material
 * slots painted on passing. The leap, the ride and the hand-over stay with the base, whose ride
 * callback reaches OnMove as a virtual call.
 */
#include "elements/PatternElement_Pendulum.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Render.h"
#include "engine/Transform.h"
#include "level/EnvironmentManager.h"

namespace straddle {

STRADDLE_COMPONENT(PatternElement_Pendulum);

void PatternElement_Pendulum::PassRenderer::Describe(Fields& _Fields) {
  _Fields.Field("m_Renderer", m_Renderer);
  _Fields.Field("m_MatIndex", m_MatIndex);
  if (!m_Renderer) _Fields.Fail(_Fields.Where("m_Renderer"), "must name a renderer");
  if (m_MatIndex < 0) _Fields.Fail(_Fields.Where("m_MatIndex"), "must not be negative");
}

void PatternElement_Pendulum::Describe(Fields& _Fields) {
  PatternElement_HandGrab::Describe(_Fields);
  _Fields.Field("m_PendulumTr", m_PendulumTr);
  _Fields.Field("m_PassRenderers", m_PassRenderers);
  if (!m_PendulumTr) _Fields.Fail(_Fields.Where("m_PendulumTr"), "must name the arm");
}

void PatternElement_Pendulum::Pass() {
  PatternElement_HandGrab::Pass();
  if (!m_EnvironmentManager) return;
  for (const PassRenderer& entry : m_PassRenderers) m_EnvironmentManager->PaintPassed(*entry.m_Renderer, entry.m_MatIndex);
}

void PatternElement_Pendulum::OnMove(Vector3 _Pos) {
  const Vector3 dir = Vec::Normalized(_Pos - m_PendulumTr->Position());
  // With the hands straight below the pivot, dir is (0, -1, 0) and the cross product (0, 0, -1),
  // so local -y points down at them.
  m_PendulumTr->SetRotation(Rot::LookRotation(glm::cross(Vec::Right, dir), Vec::Up));
}

}  // namespace straddle
