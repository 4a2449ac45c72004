#pragma once
// EnvironmentManager: holds the scene's environment look (EnvironmentData).
// The scene's one instance.
//
//   GetPassedTileAlbedoColor / GetPassedTileEmissionColor
//                       the colours of a tile the player has passed; the
//                       track elements read them when they repaint
//   PaintPassed(renderer, slot)   writes those two colours ("_Color",
//                       "_EmissionColor") on that slot's own material copy;
//                       a slot past the renderer's materials is left alone
//   GetTileAlbedoColor / GetTileEmissionColor / GetBumperColor /
//   GetBumperEmissionColor        the look's other colours
//   SetSkybox()         the scene's sky becomes a copy of the look's sky
//                       (turning it leaves the asset alone), the fog takes
//                       m_SkyBoxColor
//   SetGround()         hides the water and fog pivots, then raises and shows
//                       the one the ground type asks for (the fog material
//                       takes its colour and "_Intensity")
//   SetProps()          colours the skate and hoverboard materials
//
// Nothing in a level calls the three Set operations: they apply a look to an
// authored scene. A piece they would touch that the scene lacks is skipped.

#include <memory>

#include "framework/SingletonMB.h"

namespace engine {
class Material;
class Renderer;
}  // namespace engine

namespace straddle {

class EnvironmentData;

class EnvironmentManager : public SingletonMB<EnvironmentManager> {
public:
  static constexpr const char* c_ColorProperty = "_Color";
  static constexpr const char* c_EmissionProperty = "_EmissionColor";
  static constexpr const char* c_IntensityProperty = "_Intensity";

  void Describe(Fields& fields) override;

  Color GetPassedTileAlbedoColor() const;
  Color GetPassedTileEmissionColor() const;
  void PaintPassed(Renderer& renderer, int matIndex = 0) const;
  Color GetTileAlbedoColor() const;
  Color GetTileEmissionColor() const;
  Color GetBumperColor() const;
  Color GetBumperEmissionColor() const;

  void SetSkybox();
  void SetGround();
  void SetProps();

  // --- Authored ---
  std::shared_ptr<EnvironmentData> m_EnvironmentData;  // required
  std::shared_ptr<Material> m_StartEndMaterial;
  GameObject* m_WaterPivot = nullptr;
  GameObject* m_FogPivot = nullptr;
  std::shared_ptr<Material> m_FogMat;  // with the float "_Intensity"
  GameObject* m_Mountains = nullptr;
  GameObject* m_Buildings = nullptr;
  GameObject* m_GreenTowers = nullptr;
  std::shared_ptr<Material> m_MountainsMat;
  std::shared_ptr<Material> m_BuildingsMat;
  std::shared_ptr<Material> m_SkateMat;
  std::shared_ptr<Material> m_HoverboardMat;

  // --- Run time ---
  std::shared_ptr<Material> m_Skybox;  // the scene's copy set by SetSkybox

private:
  static void Paint(Material& material, Color albedo, Color emission);
  static void PlaceAndShow(GameObject& pivot, float height);
};

}  // namespace straddle
