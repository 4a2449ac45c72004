#include "elements/PatternElement_Pendulum.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Render.h"
#include "engine/Transform.h"
#include "presentation/EnvironmentManager.h"

namespace straddle {

STRADDLE_COMPONENT(PatternElement_Pendulum);

void PatternElement_Pendulum::PassRenderer::Describe(Fields& fields) {
  fields.Field("m_Renderer", m_Renderer);
  fields.Field("m_MatIndex", m_MatIndex);
  if (!m_Renderer) fields.Fail(fields.Where("m_Renderer"), "must name a renderer");
  if (m_MatIndex < 0) fields.Fail(fields.Where("m_MatIndex"), "must not be negative");
}

void PatternElement_Pendulum::Describe(Fields& fields) {
  PatternElement_HandGrab::Describe(fields);
  fields.Field("m_PendulumTr", m_PendulumTr);
  fields.Field("m_PassRenderers", m_PassRenderers);
  if (!m_PendulumTr) fields.Fail(fields.Where("m_PendulumTr"), "must name the arm");
}

void PatternElement_Pendulum::Pass() {
  PatternElement_HandGrab::Pass();
  if (!m_EnvironmentManager) return;
  for (const PassRenderer& entry : m_PassRenderers) m_EnvironmentManager->PaintPassed(*entry.m_Renderer, entry.m_MatIndex);
}

void PatternElement_Pendulum::OnMove(Vector3 pos) {
  const Vector3 dir = Vec::Normalized(pos - m_PendulumTr->Position());
  m_PendulumTr->SetRotation(Rot::LookRotation(glm::cross(Vec::Right, dir), Vec::Up));
}

}  // namespace straddle
