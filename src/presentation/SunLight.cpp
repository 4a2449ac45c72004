/*
 * Sends colour and intensity to the authored light but the rotation to this object's transform, so
 * the light turns only when it hangs on or under this object.
 */
#include "presentation/SunLight.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Light.h"
#include "engine/Transform.h"

namespace straddle {

STRADDLE_COMPONENT(SunLight);

void SunLight::Describe(Fields& fields) { fields.Field("m_Light", m_Light).Names("the directional light"); }

void SunLight::Init(float intensity, Color color, Vector3 rotation) {
  m_Light->SetColor(color);
  m_Light->SetIntensity(intensity);
  GetTransform().SetRotation(Rot::Euler(rotation));
}

}  // namespace straddle
