/*
 * Applies a level's light settings: Init writes colour and intensity to the authored light but the
 * rotation to this object's own transform, which is why the two belong together.
 */
#include "presentation/SunLight.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Light.h"
#include "engine/Transform.h"

namespace straddle {

STRADDLE_COMPONENT(SunLight);

void SunLight::Describe(Fields& _Fields) {
  _Fields.Field("m_Light", m_Light);
  if (!m_Light) _Fields.Fail(_Fields.Where("m_Light"), "must name the directional light");
}

void SunLight::Init(float _Intensity, Color _Color, Vector3 _Rotation) {
  m_Light->SetColor(_Color);
  m_Light->SetIntensity(_Intensity);
  GetTransform().SetRotation(Rot::Euler(_Rotation));
}

}  // namespace straddle
