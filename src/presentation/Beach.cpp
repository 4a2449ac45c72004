/*
 * Applies colours and a lights switch on request and remembers neither, so the latest call decides
 * what is seen.
 */
#include "presentation/Beach.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Render.h"

namespace straddle {

STRADDLE_COMPONENT(Beach);

void Beach::Describe(Fields& fields) {
  fields.Field("m_Lights", m_Lights);
  fields.Field("m_BeachRenderer", m_BeachRenderer).Names("the sand's renderer");
}

void Beach::SetColors(Color albedo, Color emissive) {
  Material* material = m_BeachRenderer->GetMaterial();
  material->SetColor(c_ColorProperty, albedo);
  material->SetColor(c_EmissionProperty, emissive);
}

void Beach::EnableLights(bool enable) {
  // Without a lights object the call does nothing.
  if (m_Lights) m_Lights->SetActive(enable);
}

}  // namespace straddle
