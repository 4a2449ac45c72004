#include "presentation/Fader.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Render.h"
#include "engine/Transform.h"

namespace straddle {

namespace {
// Built once: the per-frame property writes then make no strings.
const std::string c_Color = Fader::c_ColorProperty;
const std::string c_Emission = Fader::c_EmissionProperty;
}  // namespace

STRADDLE_COMPONENT(Fader);

void Fader::Describe(Fields& fields) {
  fields.Required("m_Renderer", m_Renderer).Names("the renderer to fade");
  fields.Field("m_FadeCurve", m_FadeCurve);
  fields.Field("m_ZDiff", m_ZDiff);
  fields.Field("m_ZRange", m_ZRange).Positive();
  fields.Field("m_MinAlpha", m_MinAlpha);
}

void Fader::Awake() {
  m_MainCamera = Camera::Main();
  m_Material = m_Renderer->GetMaterial();
  m_EmissiveColor = m_Material->GetColor(c_Emission, Color::Black());
}

float Fader::FadeAt(float distance) const {
  return m_FadeCurve.Evaluate(Mathf::Clamp01((distance - m_ZDiff) / m_ZRange));
}

void Fader::LateUpdate() {
  const Camera* camera = m_MainCamera.Get();
  if (!camera) return;
  const float k = FadeAt(std::fabs(GetTransform().Position().z - camera->GetTransform().Position().z));
  Color color = m_Material->GetColor(c_Color);
  color.a = Mathf::Lerp(m_MinAlpha, 1.0f, k);
  m_Material->SetColor(c_Color, color);
  m_Material->SetColor(c_Emission, m_EmissiveColor * k);
}

}  // namespace straddle
