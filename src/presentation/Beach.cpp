/*
 * Recolours the sand's material and toggles the beach lights on request.
 */
#include "presentation/Beach.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Render.h"

namespace straddle {

STRADDLE_COMPONENT(Beach);

void Beach::Describe(Fields& _Fields) {
  _Fields.Field("m_Lights", m_Lights);
  _Fields.Field("m_BeachRenderer", m_BeachRenderer);
  // Reported here because SetColors uses the renderer without a test, whereas EnableLights simply
  // does nothing when m_Lights is null.
  if (!m_BeachRenderer) _Fields.Fail(_Fields.Where("m_BeachRenderer"), "must name the sand's renderer");
}

void Beach::SetColors(Color _Albedo, Color _Emissive) {
  Material* material = m_BeachRenderer->GetMaterial();
  material->SetColor(c_ColorProperty, _Albedo);
  material->SetColor(c_EmissionProperty, _Emissive);
}

void Beach::EnableLights(bool _Enable) {
  if (m_Lights) m_Lights->SetActive(_Enable);
}

}  // namespace straddle
