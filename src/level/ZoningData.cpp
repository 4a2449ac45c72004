#include "level/ZoningData.h"

#include "engine/Fields.h"
#include "engine/Render.h"

namespace straddle {

void ZoningData::Describe(Fields& fields) {
  fields.Required("m_Index", m_Index);
  fields.Required("m_SkyboxMaterial", m_SkyboxMaterial);
  fields.Required("m_LightIntensity", m_LightIntensity);
  fields.Required("m_LightColor", m_LightColor);
  fields.Required("m_LightRotation", m_LightRotation);
  fields.Required("m_FogColor", m_FogColor);
  fields.Required("m_SandAlbedo", m_SandAlbedo);
  fields.Required("m_SandEmissive", m_SandEmissive);
  // The scene's sky is a copy of this material: there must be one to copy.
  if (!m_SkyboxMaterial) fields.Fail(fields.Where("m_SkyboxMaterial"), "must name a sky material");
  if (m_LightIntensity < 0.0f) fields.Fail(fields.Where("m_LightIntensity"), "must not be negative");
}

}  // namespace straddle
