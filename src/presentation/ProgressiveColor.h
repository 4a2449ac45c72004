#pragma once
// ProgressiveColor: the colour boundary of a level piece. Its shader shows
// the passed look on one side of the material float "_ZPosition"; elements
// move that boundary with the player to show progress.
//
//   UpdatePosition(p)   "_ZPosition" = p.z on every material of the renderer
//                       on this object (its own copies, taken at creation)
//   SortRenderers       splits an element's renderers into those with a
//                       boundary and those without

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "framework/Straddle.h"

namespace engine {
class Material;
class Renderer;
}  // namespace engine

namespace straddle {

class ProgressiveColor : public Component {
public:
  static constexpr const char* c_ZPositionProperty = "_ZPosition";

  void Awake() override;

  // Only the z of position is read.
  void UpdatePosition(Vector3 position);

  // Walks renderers in order: a renderer's ProgressiveColor goes to
  // progressive when it has one, the renderer itself to normal otherwise.
  // Appends to both lists.
  static void SortRenderers(const std::vector<Renderer*>& renderers, std::vector<Renderer*>& normal,
                            std::vector<ProgressiveColor*>& progressive);

  // --- Found at creation ---
  Renderer* m_Renderer = nullptr;
  std::vector<Material*> m_Materials;  // the renderer's own copies
};

}  // namespace straddle
