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

void ProgressiveColor::UpdatePosition(Vector3 _Position) {
  for (Material* material : m_Materials) material->SetFloat(c_ZPositionProperty, _Position.z);
}

void ProgressiveColor::SortRenderers(const std::vector<Renderer*>& _Renderers, std::vector<Renderer*>& _Normal,
                                     std::vector<ProgressiveColor*>& _Progressive) {
  for (Renderer* renderer : _Renderers) {
    if (auto* progressive = renderer->GetComponent<ProgressiveColor>())
      _Progressive.push_back(progressive);
    else
      _Normal.push_back(renderer);
  }
}

}  // namespace straddle
