#include "level/ZoningData.h"

#include "engine/Fields.h"
#include "engine/Render.h"

namespace straddle {

void ZoningData::Describe(Fields& fields) {
  fields.Required("m_Index", m_Index);
  // The scene's sky is a copy of this material: there must be one to copy.
  fields.Required("m_SkyboxMaterial", m_SkyboxMaterial).Names("a sky material");
  fields.Required("m_LightIntensity", m_LightIntensity).NotNegative();
  fields.Required("m_LightColor", m_LightColor);
  fields.Required("m_LightRotation", m_LightRotation);
  fields.Required("m_FogColor", m_FogColor);
  fields.Required("m_SandAlbedo", m_SandAlbedo);
  fields.Required("m_SandEmissive", m_SandEmissive);
}

}  // namespace straddle
