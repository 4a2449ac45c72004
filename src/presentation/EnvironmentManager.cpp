/*
 * Carries one EnvironmentData look over to the scene: the getters hand out its colours,
 * PaintPassed writes two of them to a single renderer slot, and the three Set operations write to
 * the render settings, the pivots and the materials. The Set operations use nothing from each
 * other, so they can run in any order and be repeated. The getters and the Set operations
 * dereference m_EnvironmentData unchecked, relying on Describe marking it as required.
 */
#include "presentation/EnvironmentManager.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/RenderSettings.h"
#include "engine/Transform.h"
#include "presentation/EnvironmentData.h"

namespace straddle {

STRADDLE_COMPONENT(EnvironmentManager);

void EnvironmentManager::Describe(Fields& fields) {
  // Every passed repaint of the track reads it.
  fields.Required("m_EnvironmentData", m_EnvironmentData).Names("an environment look");
  fields.Field("m_StartEndMaterial", m_StartEndMaterial);
  fields.Field("m_WaterPivot", m_WaterPivot);
  fields.Field("m_FogPivot", m_FogPivot);
  fields.Field("m_FogMat", m_FogMat);
  fields.Field("m_Mountains", m_Mountains);
  fields.Field("m_Buildings", m_Buildings);
  fields.Field("m_GreenTowers", m_GreenTowers);
  fields.Field("m_MountainsMat", m_MountainsMat);
  fields.Field("m_BuildingsMat", m_BuildingsMat);
  fields.Field("m_SkateMat", m_SkateMat);
  fields.Field("m_HoverboardMat", m_HoverboardMat);
}

Color EnvironmentManager::GetPassedTileAlbedoColor() const { return m_EnvironmentData->m_PassedPlatformColor; }
Color EnvironmentManager::GetPassedTileEmissionColor() const {
  return m_EnvironmentData->m_PassedPlatformEmissionColor;
}

void EnvironmentManager::PaintPassed(Renderer& renderer, int matIndex) const {
  // Asking for a slot the renderer lacks would add one; the first slot is
  // always drawn, even on a renderer authored without materials.
  if (matIndex > 0 && matIndex >= renderer.MaterialCount()) return;
  // With two materials, slots 0 and 1 get here and slot 2 does not; with none, slot 0 still does,
  // and a null result paints nothing.
  if (Material* material = renderer.GetMaterial(matIndex))
    Paint(*material, GetPassedTileAlbedoColor(), GetPassedTileEmissionColor());
}

Color EnvironmentManager::GetTileAlbedoColor() const { return m_EnvironmentData->m_PlatformColor; }
Color EnvironmentManager::GetTileEmissionColor() const { return m_EnvironmentData->m_PlatformEmissionColor; }
Color EnvironmentManager::GetBumperColor() const { return m_EnvironmentData->m_BumperColor; }
Color EnvironmentManager::GetBumperEmissionColor() const { return m_EnvironmentData->m_BumperEmissionColor; }

void EnvironmentManager::SetSkybox() {
  // A look without a sky leaves the fog colour unchanged as well.
  if (!m_EnvironmentData->m_SkyboxMaterial) return;
  // A copy, as with the zonings: the level turns the sky it draws.
  m_Skybox = std::make_shared<Material>(*m_EnvironmentData->m_SkyboxMaterial);
  RenderSettings::SetSkybox(m_Skybox);
  // SetFog takes all its settings at once, so the current switch and distances are read back and
  // passed on; only the colour changes.
  RenderSettings::SetFog(RenderSettings::FogEnabled(), m_EnvironmentData->m_SkyBoxColor, RenderSettings::FogStart(),
                         RenderSettings::FogEnd());
}

void EnvironmentManager::SetGround() {
  // Hiding both first keeps the previous ground from staying visible when the type changes, and
  // leaves Nothing with no work of its own.
  if (m_WaterPivot) m_WaterPivot->SetActive(false);
  if (m_FogPivot) m_FogPivot->SetActive(false);
  const EnvironmentData& data = *m_EnvironmentData;
  switch (data.m_GroundType) {
    case EGroundType::Fog:
      if (m_FogMat) {
        m_FogMat->SetColor(c_ColorProperty, data.m_FogColor);
        m_FogMat->SetFloat(c_IntensityProperty, data.m_FogIntensity);
      }
      if (m_FogPivot) PlaceAndShow(*m_FogPivot, data.m_GroundHeight);
      break;
    case EGroundType::Water:
      if (m_WaterPivot) PlaceAndShow(*m_WaterPivot, data.m_GroundHeight);
      break;
    case EGroundType::Nothing: break;
  }
}

void EnvironmentManager::SetProps() {
  const EnvironmentData& data = *m_EnvironmentData;
  if (m_SkateMat) Paint(*m_SkateMat, data.m_SkateColor, data.m_SkateEmissionColor);
  if (m_HoverboardMat) Paint(*m_HoverboardMat, data.m_HoverboardColor, data.m_HoverboardEmissionColor);
}

// Changes the material it is given, for everything that draws with it: SetProps passes the scene's
// assigned materials, PaintPassed the renderer's own copy.
void EnvironmentManager::Paint(Material& material, Color albedo, Color emission) {
  material.SetColor(c_ColorProperty, albedo);
  material.SetColor(c_EmissionProperty, emission);
}

void EnvironmentManager::PlaceAndShow(GameObject& pivot, float height) {
  // Replaces the whole position: a height of -2 gives (0, -2, 0), whatever x and z the pivot had.
  pivot.GetTransform().SetPosition(Vec::Up * height);
  pivot.SetActive(true);
}

}  // namespace straddle
