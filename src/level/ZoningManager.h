#pragma once
// ZoningManager: gives each level its zoning (sky, fog, sunlight, sand) when
// the scene is created. The scene's one instance.
//
//   Awake()          looks up the saved progress, the sunlight and the
//                    beach, loads every ZoningData under "Zonings" sorted by
//                    m_Index (equal indices by asset name), then LoadZoning()
//   LoadZoning()     level n uses zoning (n - 1) mod count: the scene's sky
//                    becomes a copy of the zoning's sky material (the sky
//                    rotation turns that copy, never the asset), the fog
//                    takes its colour (fog on/off and distances stay as the
//                    scene authored them), the sunlight and the beach take
//                    their colours
//   ZoningIndex(level, count)   that choice, for a level of 1 or more; other
//                    levels wrap the same way instead of indexing outside
//
// With no zoning to load (an empty or unreadable folder) an error is logged
// and the scene keeps the sky, fog, light and sand it was authored with.
//
// The scene's own sky and fog (the engine's Sky component) are applied when
// that component is enabled, so the zoning's object comes after it in the
// scene: the zoning then overrides the authored look instead of being
// overridden by it.

#include <memory>
#include <vector>

#include "framework/SingletonMB.h"

namespace engine {
class Material;
}

namespace straddle {

class Beach;
class SaveManager;
class SunLight;
class ZoningData;

class ZoningManager : public SingletonMB<ZoningManager> {
public:
  static constexpr const char* c_ZoningsPath = "Zonings";

  void Awake() override;

  void LoadZoning();
  static int ZoningIndex(int level, int count);

  // --- Run time ---
  std::vector<std::shared_ptr<ZoningData>> m_Zonings;  // sorted by m_Index
  SaveManager* m_SaveManager = nullptr;
  SunLight* m_SunLight = nullptr;
  Beach* m_Beach = nullptr;
  // The zoning this level uses and the scene's own copy of its sky.
  std::shared_ptr<ZoningData> m_Zoning;
  std::shared_ptr<Material> m_Skybox;

private:
  void LoadZonings();
};

}  // namespace straddle
