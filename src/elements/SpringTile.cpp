/*
 * Checks a spring's authored parts, tests a foot's x against it and runs its firing. Awake looks
 * up the environment manager and prepares the materials, so it has to come before Play, which
 * repaints them. Play then starts the outline and a routine that carries the platform on over the
 * following frames. The three colour setters share one helper and differ only in the renderer they
 * pass.
 */
#include "elements/SpringTile.h"

#include <cmath>

#include "elements/Cutout.h"
#include "elements/JumpTile.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "level/EnvironmentManager.h"

namespace straddle {

STRADDLE_COMPONENT(SpringTile);

namespace {

// Uses the property names of JumpTile, so the spring's materials must have the same two colour
// properties as a jump tile's.
void Paint(Renderer& _Renderer, Color _Albedo, Color _Emission) {
  Material* material = _Renderer.GetMaterial();
  material->SetColor(JumpTile::c_ColorProperty, _Albedo);
  material->SetColor(JumpTile::c_EmissionProperty, _Emission);
}

}  // namespace

void SpringTile::Describe(Fields& _Fields) {
  _Fields.Field("m_PlatformTr", m_PlatformTr);
  _Fields.Field("m_Renderer", m_Renderer);
  _Fields.Field("m_TopRenderer", m_TopRenderer);
  _Fields.Field("m_BumpRenderer", m_BumpRenderer);
  _Fields.Field("m_CircleCutout", m_CircleCutout);
  _Fields.Field("m_HalfWidth", m_HalfWidth);
  _Fields.Field("m_AnimDuration", m_AnimDuration);
  _Fields.Field("m_Curve", m_Curve);
  _Fields.Field("m_PlatformPosTarget", m_PlatformPosTarget);
  _Fields.Field("m_PlatformScaleTarget", m_PlatformScaleTarget);
  // Checked on the values, not the keys: an override sets only what it changes.
  if (!m_PlatformTr) _Fields.Fail(_Fields.Where("m_PlatformTr"), "must name the spring's platform");
  if (!m_Renderer) _Fields.Fail(_Fields.Where("m_Renderer"), "must name the spring's body renderer");
  if (!m_TopRenderer) _Fields.Fail(_Fields.Where("m_TopRenderer"), "must name the spring's top renderer");
  if (!m_BumpRenderer) _Fields.Fail(_Fields.Where("m_BumpRenderer"), "must name the spring's bumper renderer");
  if (!m_CircleCutout) _Fields.Fail(_Fields.Where("m_CircleCutout"), "must name the spring's circle outline");
  // The platform animation divides by it.
  if (!(m_AnimDuration > 0.0f)) _Fields.Fail(_Fields.Where("m_AnimDuration"), "must be above 0");
  // Zero is accepted, but then IsInside is false everywhere, since no distance is below 0.
  if (m_HalfWidth < 0.0f) _Fields.Fail(_Fields.Where("m_HalfWidth"), "must not be negative");
}

// With the spring at x 2 and a half width of 0.5, a foot at 2.25 is inside and one at 2.5 is not.
bool SpringTile::IsInside(float _X) const { return std::abs(_X - GetTransform().Position().x) < m_HalfWidth; }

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

void SpringTile::SetColor(Color _Albedo, Color _Emission) { Paint(*m_Renderer, _Albedo, _Emission); }

void SpringTile::SetTopColor(Color _Albedo, Color _Emission) { Paint(*m_TopRenderer, _Albedo, _Emission); }

void SpringTile::SetBumpColor(Color _Albedo, Color _Emission) { Paint(*m_BumpRenderer, _Albedo, _Emission); }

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
