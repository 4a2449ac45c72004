/*
 * Describes the light's authored fields along with their range checks, and derives its direction
 * from the transform.
 */
#include "engine/Light.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"

namespace engine {

STRADDLE_COMPONENT(Light);

void Light::Describe(Fields& f) {
  f.Field("m_Color", m_Color);
  f.Field("m_Intensity", m_Intensity);
  f.Field("m_ShadowStrength", m_ShadowStrength);
  f.Field("m_CastShadows", m_CastShadows);
  // Field is given the members themselves, bypassing the clamping setters, so the ranges are
  // checked here.
  if (m_Intensity < 0.0f) f.Fail(f.Where("m_Intensity"), "expected 0 or more");
  if (m_ShadowStrength < 0.0f || m_ShadowStrength > 1.0f)
    f.Fail(f.Where("m_ShadowStrength"), "expected a strength from 0 to 1");
}

Vector3 Light::Direction() const { return GetTransform().Forward(); }

}  // namespace engine
