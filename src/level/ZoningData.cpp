#include "level/ZoningData.h"

#include "engine/Fields.h"
#include "engine/Render.h"

namespace straddle {

void ZoningData::Describe(Fields& _Fields) {
  _Fields.Required("m_Index", m_Index);
  _Fields.Required("m_SkyboxMaterial", m_SkyboxMaterial);
  _Fields.Required("m_LightIntensity", m_LightIntensity);
  _Fields.Required("m_LightColor", m_LightColor);
  _Fields.Required("m_LightRotation", m_LightRotation);
  _Fields.Required("m_FogColor", m_FogColor);
  _Fields.Required("m_SandAlbedo", m_SandAlbedo);
  _Fields.Required("m_SandEmissive", m_SandEmissive);
  // The scene's sky is a copy of this material: there must be one to copy.
  if (!m_SkyboxMaterial) _Fields.Fail(_Fields.Where("m_SkyboxMaterial"), "must name a sky material");
  if (m_LightIntensity < 0.0f) _Fields.Fail(_Fields.Where("m_LightIntensity"), "must not be negative");
}

}  // namespace straddle
