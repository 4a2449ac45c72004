#pragma once
// EnvironmentData: the environment look of the track and its surroundings.
// The track elements read the passed-tile colours when they turn a piece to
// its passed look; the rest serves EnvironmentManager's scene operations
// (sky, ground, props) or is kept with the look for the artists.
//
//   {"m_PassedPlatformColor": "#FFFFFF", "m_PassedPlatformEmissionColor": "#5A5A66", ...}
//
// Colours are RGBA. Every field is optional; absent colours are white
// (emissions black).

#include <memory>

#include "engine/DataAsset.h"
#include "engine/Math.h"
#include "framework/Straddle.h"

namespace engine {
class Fields;
class Material;
}  // namespace engine

namespace straddle {

enum class EEnvironmentType { Mountains = 0, Buildings = 1, GreenTowers = 2 };
enum class EGroundType { Water = 0, Fog = 1, Nothing = 2 };

class EnvironmentData : public DataAsset {
public:
  void Describe(Fields& fields) override;

  // Tiles before and after the player has passed them.
  Color m_PlatformColor = Color::White();
  Color m_PlatformEmissionColor = Color::Black();
  Color m_PassedPlatformColor = Color::White();
  Color m_PassedPlatformEmissionColor = Color::Black();
  Color m_PlatformStartEndColor = Color::White();
  Color m_PlatformEmissionStartEndColor = Color::Black();
  // Ride props.
  Color m_SkateColor = Color::White();
  Color m_SkateEmissionColor = Color::Black();
  Color m_HoverboardColor = Color::White();
  Color m_HoverboardEmissionColor = Color::Black();
  Color m_BumperColor = Color::White();
  Color m_BumperEmissionColor = Color::Black();
  // The sky, and the fog colour that goes with it.
  std::shared_ptr<Material> m_SkyboxMaterial;
  Color m_SkyBoxColor = Color::White();
  // Scenery.
  EEnvironmentType m_EnvironmentType = EEnvironmentType::Mountains;
  Color m_MountainsColor = Color::White();
  Color m_MountainsEmissionColor = Color::Black();
  Color m_BuildingsColor = Color::White();
  Color m_BuildingsEmissionColor = Color::Black();
  // What lies under the track.
  EGroundType m_GroundType = EGroundType::Nothing;
  float m_GroundHeight = 0.0f;
  Color m_FogColor = Color::White();
  float m_FogIntensity = 1.0f;
};

}  // namespace straddle
