#include "presentation/ProgressiveColor.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/Render.h"

namespace straddle {

STRADDLE_COMPONENT(ProgressiveColor);

void ProgressiveColor::Awake() {
  m_Renderer = GetComponent<Renderer>();
  m_Materials.clear();
  // Own copies, so the boundary never moves on other pieces sharing the
  // material. A renderer without authored materials still draws its first
  // slot (the engine's default), so that one is taken too.
  const int count = std::max(1, m_Renderer->MaterialCount());
  for (int i = 0; i < count; ++i) m_Materials.push_back(m_Renderer->GetMaterial(i));
}

void ProgressiveColor::UpdatePosition(Vector3 position) {
  for (Material* material : m_Materials) material->SetFloat(c_ZPositionProperty, position.z);
}

void ProgressiveColor::SortRenderers(const std::vector<Renderer*>& renderers, std::vector<Renderer*>& normal,
                                     std::vector<ProgressiveColor*>& progressiveIn) {
  for (Renderer* renderer : renderers) {
    if (auto* progressive = renderer->GetComponent<ProgressiveColor>())
      progressiveIn.push_back(progressive);
    else
      normal.push_back(renderer);
  }
}

}  // namespace straddle
