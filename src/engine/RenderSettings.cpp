/*
 * Writes one sky and fog state for the whole process. Each Sky overwrites it when enabled, so the
 * last one enabled wins, and disabling a Sky leaves its settings in place until Reset or another
 * write.
 */
#include "engine/RenderSettings.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"

namespace engine {

STRADDLE_COMPONENT(Sky);

void RenderSettings::SetFog(bool _Enabled, const Color& _Color, float _Start, float _End) {
  s_FogEnabled = _Enabled;
  s_FogColor = _Color;
  // The start is clamped first because the end is held against it: -5 and -10 become 0 and 0.
  s_FogStart = std::max(_Start, 0.0f);
  s_FogEnd = std::max(_End, s_FogStart);
}

void RenderSettings::Reset() {
  s_Skybox.reset();
  SetFog(false, Color(0.5f, 0.5f, 0.5f, 1.0f), 0.0f, 300.0f);
}

void Sky::Describe(Fields& _F) {
  _F.Field("m_Material", m_Material);
  _F.Field("m_Fog", m_Fog);
  _F.Field("m_FogColor", m_FogColor);
  _F.Field("m_FogStart", m_FogStart);
  _F.Field("m_FogEnd", m_FogEnd);
  if (m_FogStart < 0.0f) _F.Fail(_F.Where("m_FogStart"), "expected a distance of 0 or more");
  if (m_FogEnd < m_FogStart) _F.Fail(_F.Where("m_FogEnd"), "expected a distance beyond m_FogStart");
}

void Sky::Apply() const {
  RenderSettings::SetSkybox(m_Material);
  RenderSettings::SetFog(m_Fog, m_FogColor, m_FogStart, m_FogEnd);
}

}  // namespace engine
