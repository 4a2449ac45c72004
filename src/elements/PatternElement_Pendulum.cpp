/*
 * Adds a swinging arm to the hand grab by overriding two of its steps. The base's ride callback
 * reaches OnMove through the virtual call and turns the arm; Pass repaints extra material slots
 * using the environment manager that the base's Awake cached in m_PassedLook.
 */
#include "elements/PatternElement_Pendulum.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Render.h"
#include "engine/Transform.h"
#include "presentation/EnvironmentManager.h"

namespace straddle {

STRADDLE_COMPONENT(PatternElement_Pendulum);

void PatternElement_Pendulum::PassRenderer::Describe(Fields& fields) {
  fields.Field("m_Renderer", m_Renderer).Names("a renderer");
  fields.Field("m_MatIndex", m_MatIndex).NotNegative();
}

void PatternElement_Pendulum::Describe(Fields& fields) {
  PatternElement_HandGrab::Describe(fields);
  fields.Field("m_PendulumTr", m_PendulumTr).Names("the arm");
  fields.Field("m_PassRenderers", m_PassRenderers);
}

void PatternElement_Pendulum::Pass() {
  PatternElement_HandGrab::Pass();
  EnvironmentManager* environment = m_PassedLook.m_EnvironmentManager;
  if (!environment) return;
  for (const PassRenderer& entry : m_PassRenderers) environment->PaintPassed(*entry.m_Renderer, entry.m_MatIndex);
}

void PatternElement_Pendulum::OnMove(Vector3 pos) {
  const Vector3 dir = Vec::Normalized(pos - m_PendulumTr->Position());
  // With the hands straight below the pivot, dir is (0, -1, 0) and the cross product is (0, 0,
  // -1): the arm looks along -z, stays upright, and its local -y points down at the hands.
  m_PendulumTr->SetRotation(Rot::LookRotation(glm::cross(Vec::Right, dir), Vec::Up));
}

}  // namespace straddle
