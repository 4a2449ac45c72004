#include "elements/SpringTile.h"

#include <cmath>

#include "elements/Cutout.h"
#include "elements/JumpTile.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "presentation/EnvironmentManager.h"

namespace straddle {

STRADDLE_COMPONENT(SpringTile);

namespace {

void Paint(Renderer& renderer, Color albedo, Color emission) {
  Material* material = renderer.GetMaterial();
  material->SetColor(JumpTile::c_ColorProperty, albedo);
  material->SetColor(JumpTile::c_EmissionProperty, emission);
}

}  // namespace

void SpringTile::Describe(Fields& fields) {
  // Checked on the values, not the keys: an override sets only what it changes.
  fields.Field("m_PlatformTr", m_PlatformTr).Names("the spring's platform");
  fields.Field("m_Renderer", m_Renderer).Names("the spring's body renderer");
  fields.Field("m_TopRenderer", m_TopRenderer).Names("the spring's top renderer");
  fields.Field("m_BumpRenderer", m_BumpRenderer).Names("the spring's bumper renderer");
  fields.Field("m_CircleCutout", m_CircleCutout).Names("the spring's circle outline");
  fields.Field("m_HalfWidth", m_HalfWidth).NotNegative();
  // The platform animation divides by it.
  fields.Field("m_AnimDuration", m_AnimDuration).Positive();
  fields.Field("m_Curve", m_Curve);
  fields.Field("m_PlatformPosTarget", m_PlatformPosTarget);
  fields.Field("m_PlatformScaleTarget", m_PlatformScaleTarget);
}

bool SpringTile::IsInside(float x) const { return std::abs(x - GetTransform().Position().x) < m_HalfWidth; }

void SpringTile::Awake() {
  m_EnvManager = EnvironmentManager::Instance();
  // The repaint writes the renderers' own material copies: made now, with the
  // level, not in the frame the spring fires.
  for (Renderer* renderer : {m_Renderer, m_TopRenderer, m_BumpRenderer}) renderer->GetMaterial();
}

void SpringTile::Play() {
  if (m_EnvManager) {
    const Color albedo = m_EnvManager->GetPassedTileAlbedoColor();
    const Color emission = m_EnvManager->GetPassedTileEmissionColor();
    SetColor(albedo, emission);
    SetTopColor(albedo, emission);
    SetBumpColor(albedo, emission);
  }
  m_CircleCutout->Play();
  StartRoutine(PlatformCoroutine());
}

void SpringTile::SetColor(Color albedo, Color emission) { Paint(*m_Renderer, albedo, emission); }

void SpringTile::SetTopColor(Color albedo, Color emission) { Paint(*m_TopRenderer, albedo, emission); }

void SpringTile::SetBumpColor(Color albedo, Color emission) { Paint(*m_BumpRenderer, albedo, emission); }

// No snap at the end: a curve that ends below 1 leaves the platform short of its target.
Routine SpringTile::PlatformCoroutine() {
  // The start pose is read when the routine runs, not at creation, so a second firing would blend
  // from wherever the first one left the platform.
  const Vector3 fromPos = m_PlatformTr->LocalPosition();
  const Vector3 fromScale = m_PlatformTr->LocalScale();
  float t = 0.0f;
  // Stepping before the test gives even a frame longer than the whole animation one pose update.
  // With a duration of 0.5 and frames of 0.125 seconds, t grows by 0.25 and the platform is posed
  // four times.
  do {
    t += Time::DeltaTime() / m_AnimDuration;
    // Clamping cuts off any overshoot of the curve: a value of 1.2 gives the fired pose, not one
    // beyond it.
    const float k = Mathf::Clamp01(m_Curve.Evaluate(t));
    m_PlatformTr->SetLocalPosition(fromPos + (m_PlatformPosTarget - fromPos) * k);
    m_PlatformTr->SetLocalScale(fromScale + (m_PlatformScaleTarget - fromScale) * k);
    co_await NextFrame{};
  } while (t < 1.0f);
}

}  // namespace straddle
