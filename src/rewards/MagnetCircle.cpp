/*
 * One routine, started by Play, drives the ring's whole life: each frame it advances the time,
 * derives scale, rim and opacity from it, and finally destroys the object. Without a material the
 * ring still grows and goes.
 */
#include "rewards/MagnetCircle.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace straddle {

STRADDLE_COMPONENT(MagnetCircle);

namespace {
constexpr float c_FadeStart = 0.5f;  // of the ring's life
}

void MagnetCircle::Describe(Fields& fields) {
  fields.Required("m_Renderer", m_Renderer).Names();
  fields.Field("m_MaxAlpha", m_MaxAlpha);
  fields.Field("m_Duration", m_Duration).Positive();
  fields.Field("m_ScaleRange", m_ScaleRange);
  fields.Field("m_ScaleCurve", m_ScaleCurve);
}

void MagnetCircle::Play() { StartRoutine(PlayCoroutine()); }

Routine MagnetCircle::PlayCoroutine() {
  Material* material = m_Renderer->GetMaterial();
  if (material) material->SetFloat(c_AlphaMaxProperty, m_MaxAlpha);
  float time = 0.0f;
  do {
    // Time counts in lifetimes, not seconds: with m_Duration 2, a frame of 0.1 s adds 0.05.
    time += Time::DeltaTime() / m_Duration;
    const float scale =
        m_ScaleRange.x + (m_ScaleRange.y - m_ScaleRange.x) * Mathf::Clamp01(m_ScaleCurve.Evaluate(time));
    GetTransform().SetLocalScale(Vector3(scale));
    if (material) {
      material->SetFloat(c_RimPowerProperty, 2.0f * scale);
      // Doubling stretches the second half over 0 to 1: at time 0.75 the opacity is half of
      // m_MaxAlpha. The clamp stops a last step past 1 from making it negative.
      if (time > c_FadeStart)
        material->SetFloat(c_AlphaMaxProperty, m_MaxAlpha * (1.0f - Mathf::Clamp01(2.0f * (time - c_FadeStart))));
    }
    co_await NextFrame{};
  } while (time < 1.0f);
  if (material) material->SetFloat(c_AlphaMaxProperty, 0.0f);
  GetGameObject().GetWorld().Destroy(&GetGameObject());
}

}  // namespace straddle
