/*
 * Picks the zoning for the saved level at creation and hands its look to the render settings, the
 * sunlight and the beach. The list must be loaded and sorted before the choice, because the level
 * maps to a position in it. A missing sunlight or beach is skipped, and without a save manager
 * level 1 is used.
 */
#include "level/ZoningManager.h"

#include <algorithm>

#include "engine/Assets.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/RenderSettings.h"
#include "framework/SaveManager.h"
#include "level/ZoningData.h"
#include "presentation/Beach.h"
#include "presentation/SunLight.h"

namespace straddle {

STRADDLE_COMPONENT(ZoningManager);

void ZoningManager::Awake() {
  m_SaveManager = SaveManager::Instance();
  m_SunLight = SunLight::Instance();
  m_Beach = Beach::Instance();
  LoadZonings();
  LoadZoning();
}

void ZoningManager::LoadZonings() {
  // The folder comes sorted by asset name, so equal indices keep that order.
  m_Zonings = Assets::Current().LoadAllData<ZoningData>(c_ZoningsPath);
  std::stable_sort(m_Zonings.begin(), m_Zonings.end(),
                   [](const auto& a, const auto& b) { return a->m_Index < b->m_Index; });
}

int ZoningManager::ZoningIndex(int level, int count) {
  // In 64 bits: a saved level may be any int.
  const long long index = (static_cast<long long>(level) - 1) % count;
  // A C++ remainder takes the sign of the dividend: with 4 zonings, level 6 gives 5 % 4 = 1, while
  // level 0 gives -1, which becomes 3.
  return static_cast<int>(index < 0 ? index + count : index);
}

void ZoningManager::LoadZoning() {
  // Returning here also keeps a count of 0 out of the remainder in ZoningIndex.
  if (m_Zonings.empty()) {
    Log::Error(std::string("No zoning could be loaded from \"") + c_ZoningsPath +
               "\": the scene keeps its authored sky, fog, light and sand");
    return;
  }
  const int level = m_SaveManager ? m_SaveManager->GetLevel() : 1;
  m_Zoning = m_Zonings[static_cast<size_t>(ZoningIndex(level, static_cast<int>(m_Zonings.size())))];

  m_Skybox = std::make_shared<Material>(*m_Zoning->m_SkyboxMaterial);
  RenderSettings::SetSkybox(m_Skybox);
  RenderSettings::SetFog(RenderSettings::FogEnabled(), m_Zoning->m_FogColor, RenderSettings::FogStart(),
                         RenderSettings::FogEnd());
  if (m_SunLight) m_SunLight->Init(m_Zoning->m_LightIntensity, m_Zoning->m_LightColor, m_Zoning->m_LightRotation);
  if (m_Beach) m_Beach->SetColors(m_Zoning->m_SandAlbedo, m_Zoning->m_SandEmissive);
}

}  // namespace straddle
