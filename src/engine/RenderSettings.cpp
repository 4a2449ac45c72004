/*
 * Keeps one global sky and fog in static state, which an enabled Sky overwrites with its own
 * fields. The last writer wins, and disabling a Sky leaves its look in place.
 */
#include "engine/RenderSettings.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"

namespace engine {

STRADDLE_COMPONENT(Sky);

void RenderSettings::SetFog(bool enabled, const Color& color, float start, float end) {
  s_FogEnabled = enabled;
  s_FogColor = color;
  // Start is clamped first because end is clamped against it: -5 and -10 are stored as 0 and 0.
  s_FogStart = std::max(start, 0.0f);
  s_FogEnd = std::max(end, s_FogStart);
}

void RenderSettings::Reset() {
  s_Skybox.reset();
  SetFog(false, Color(0.5f, 0.5f, 0.5f, 1.0f), 0.0f, 300.0f);
}

void Sky::Describe(Fields& f) {
  f.Field("m_Material", m_Material);
  f.Field("m_Fog", m_Fog);
  f.Field("m_FogColor", m_FogColor);
  f.Field("m_FogStart", m_FogStart);
  f.Field("m_FogEnd", m_FogEnd);
  if (m_FogStart < 0.0f) f.Fail(f.Where("m_FogStart"), "expected a distance of 0 or more");
  if (m_FogEnd < m_FogStart) f.Fail(f.Where("m_FogEnd"), "expected a distance beyond m_FogStart");
}

void Sky::Apply() const {
  RenderSettings::SetSkybox(m_Material);
  RenderSettings::SetFog(m_Fog, m_FogColor, m_FogStart, m_FogEnd);
}

}  // namespace engine
