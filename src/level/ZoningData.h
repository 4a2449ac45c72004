#pragma once
// ZoningData: one look of the world, authored under "Zonings". The levels
// walk the zonings in m_Index order and start again after the last.
//
//   {"m_Index": 0, "m_SkyboxMaterial": "Materials/Skies/Dawn",
//    "m_LightIntensity": 1.1, "m_LightColor": "#FFF1DC", "m_LightRotation": [50, -30, 0],
//    "m_FogColor": "#FFD9E6", "m_SandAlbedo": "#FFE3B8", "m_SandEmissive": "#2A1A08"}
//
// Every field is required: a zoning is a whole look, and a field left out
// would quietly take some other zoning's value from the scene.

#include <memory>

#include "engine/DataAsset.h"
#include "engine/Math.h"
#include "framework/Straddle.h"

namespace engine {
class Fields;
class Material;
}  // namespace engine

namespace straddle {

class ZoningData : public DataAsset {
public:
  void Describe(Fields& fields) override;

  int m_Index = 0;  // the zoning's place in the sequence
  std::shared_ptr<Material> m_SkyboxMaterial;
  // The sunlight.
  float m_LightIntensity = 1.0f;
  Color m_LightColor = Color::White();
  Vector3 m_LightRotation{0.0f};  // Euler angles, degrees
  Color m_FogColor = Color::White();
  // The beach's colour and glow.
  Color m_SandAlbedo = Color::White();
  Color m_SandEmissive = Color::Black();
};

}  // namespace straddle
