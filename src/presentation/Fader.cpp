/*
 * Turns the z distance to the main camera into a fade, then into an alpha and a scaled emission on
 * the renderer's material. Awake must run first, as it fetches the material and the unfaded
 * emission that each LateUpdate starts from. Cached positions and a comparison with the last
 * written colours keep unchanged frames cheap.
 */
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
  // Read before the first fade is written; scaling the material's current emission instead would
  // darken it further with each write.
  m_EmissiveColor = m_Material->GetColor(c_Emission, Color::Black());
}

float Fader::FadeAt(float distance) const {
  // With m_ZDiff 5 and m_ZRange 10, a distance of 8 evaluates the curve at 0.3. The range must be
  // above 0, since it divides.
  return m_FadeCurve.Evaluate(Mathf::Clamp01((distance - m_ZDiff) / m_ZRange));
}

namespace {

// The camera's position, worked out once a frame for every fader.
const Vector3& CameraPosition(const Transform& camera) {
  static const Transform* s_Camera = nullptr;
  static uint64_t s_Clock = 0;
  static Vector3 s_Position{0.0f};
  // The cache holds one camera, so a different camera or a moved one refreshes it.
  if (&camera != s_Camera || camera.ChangedSince(s_Clock)) {
    s_Camera = &camera;
    s_Clock = Transform::Clock();
    s_Position = camera.Position();
  }
  return s_Position;
}

}  // namespace

void Fader::LateUpdate() {
  const Camera* camera = m_MainCamera.Get();
  if (!camera) return;
  // A clock of 0 means the position has not been read yet.
  if (m_PositionClock == 0 || GetTransform().ChangedSince(m_PositionClock)) {
    m_PositionClock = Transform::Clock();
    m_Position = GetTransform().Position();
  }
  // The absolute value makes objects ahead of and behind the camera fade alike.
  const float k = FadeAt(std::fabs(m_Position.z - CameraPosition(camera->GetTransform()).z));
  const float alpha = Mathf::Lerp(m_MinAlpha, 1.0f, k);
  const Color emission = m_EmissiveColor * k;
  // Out of the camera's reach the fade stays put for whole stretches of the run.
  if (m_ColorValue && SameBits(m_ColorValue->a, alpha) && SameBits(*m_EmissionValue, emission)) return;
  // Reads the current colour back so that only its alpha is replaced.
  Color color = m_Material->GetColor(c_Color);
  color.a = alpha;
  m_Material->SetColor(c_Color, color);
  m_Material->SetColor(c_Emission, emission);
  // Looked up after the writes, which these unchecked finds rely on for both entries to exist.
  m_ColorValue = &m_Material->Colors().find(c_Color)->second;
  m_EmissionValue = &m_Material->Colors().find(c_Emission)->second;
}

}  // namespace straddle
