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
  void Describe(Fields& f) override;

  const Color& GetColor() const { return m_Color; }
  void SetColor(const Color& color) { m_Color = color; }
  float Intensity() const { return m_Intensity; }
  void SetIntensity(float intensity) { m_Intensity = std::max(intensity, 0.0f); }
  // How dark shadows are: 0 none, 1 full.
  float ShadowStrength() const { return m_ShadowStrength; }
  void SetShadowStrength(float strength) { m_ShadowStrength = Mathf::Clamp01(strength); }
  bool CastsShadows() const { return m_CastShadows; }
  void SetCastShadows(bool cast) { m_CastShadows = cast; }

  // The way the light travels, in world space.
  Vector3 Direction() const;

private:
  Color m_Color = Color::White();
  float m_Intensity = 1.0f;
  float m_ShadowStrength = 1.0f;
  bool m_CastShadows = true;
};

}  // namespace engine
