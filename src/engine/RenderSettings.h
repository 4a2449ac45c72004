#pragma once
// RenderSettings: the scene-wide look a renderer reads besides cameras and
// lights: the sky material and linear distance fog.
//
//   RenderSettings::Skybox() / SetSkybox()    the shared sky material; game
//                                             code turns the sky by writing
//                                             "_Rotation" (degrees) on it
//   RenderSettings::SetFog(on, colour, start, end) / Fog*()
//   Sky component                             authors them in a scene and
//                                             applies them when enabled
//
// Authored (Sky):
//   "m_Material": "Materials/Sky", "m_Fog": true, "m_FogColor": "#A0C8E8",
//   "m_FogStart": 20, "m_FogEnd": 80

#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Render.h"

namespace engine {

class Fields;

class RenderSettings {
public:
  static const std::shared_ptr<Material>& Skybox() { return s_Skybox; }
  static void SetSkybox(std::shared_ptr<Material> material) { s_Skybox = std::move(material); }

  // Linear fog: none before start, full at end (distances from the camera).
  static void SetFog(bool enabled, const Color& color, float start, float end);
  static bool FogEnabled() { return s_FogEnabled; }
  static const Color& FogColor() { return s_FogColor; }
  static float FogStart() { return s_FogStart; }
  static float FogEnd() { return s_FogEnd; }

  // Back to no sky and no fog (a new app, a test).
  static void Reset();

private:
  static inline std::shared_ptr<Material> s_Skybox;
  static inline bool s_FogEnabled = false;
  static inline Color s_FogColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
  static inline float s_FogStart = 0.0f;
  static inline float s_FogEnd = 300.0f;
};

class Sky : public Component {
public:
  void Describe(Fields& f) override;
  void OnEnable() override { Apply(); }

  // Writes this component's settings into RenderSettings.
  void Apply() const;

private:
  std::shared_ptr<Material> m_Material;
  bool m_Fog = false;
  Color m_FogColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
  float m_FogStart = 0.0f;
  float m_FogEnd = 300.0f;
};

}  // namespace engine
