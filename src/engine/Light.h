#pragma once
// Light: the directional light (the sun) the renderer lights the scene with.
// It shines along its transform's +z; its rotation is the transform's.
//
// Authored:
//   "m_Color": "#FFF4D6", "m_Intensity": 1.0, "m_ShadowStrength": 1.0 (0..1),
//   "m_CastShadows": true

#include <algorithm>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Fields;

class Light : public Component {
public:
  void Describe(Fields& _F) override;

  const Color& GetColor() const { return m_Color; }
  void SetColor(const Color& _Color) { m_Color = _Color; }
  float Intensity() const { return m_Intensity; }
  void SetIntensity(float _Intensity) { m_Intensity = std::max(_Intensity, 0.0f); }
  // How dark shadows are: 0 none, 1 full.
  float ShadowStrength() const { return m_ShadowStrength; }
  void SetShadowStrength(float _Strength) { m_ShadowStrength = Mathf::Clamp01(_Strength); }
  bool CastsShadows() const { return m_CastShadows; }
  void SetCastShadows(bool _Cast) { m_CastShadows = _Cast; }

  // The way the light travels, in world space.
  Vector3 Direction() const;

private:
  Color m_Color = Color::White();
  float m_Intensity = 1.0f;
  float m_ShadowStrength = 1.0f;
  bool m_CastShadows = true;
};

}  // namespace engine
