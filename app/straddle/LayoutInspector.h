#pragma once
// LayoutInspector: what is wrong with the widgets on screen right now.
//
//   overlap    two visible widgets whose rectangles meet, where neither is the
//              other's parent and both lie under the same overlay (Widget's
//              overlay flag: a modal panel or a badge may cover what is outside
//              it; a canvas of its own counts as one)
//   fit        a text that does not fit its box at its smallest allowed size
//   safe area  a visible widget (other than a full-screen backdrop or an image
//              across the whole width at the top or bottom edge) that leaves
//              Screen::SafeArea()
//   contrast   a text whose colour has a contrast under 3:1 against what is
//              drawn behind it: the widgets below it in draw order over each
//              of the scene's background colours (the worst counts, since the
//              scene behind a screen moves and changes with the level)
// A widget is visible when its colour, after its canvas groups, has an alpha
// of at least c_MinAlpha and a part of it is inside its masks. A text's
// rectangle is the block its lines take, not its box.

#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {
class World;
}

namespace straddle {

class LayoutInspector {
public:
  static constexpr float c_MinAlpha = 0.1f;
  static constexpr float c_MinContrast = 3.0f;

  // WCAG's contrast ratio of two opaque colours, 1 to 21.
  static float Contrast(const engine::Color& a, const engine::Color& b);

  explicit LayoutInspector(std::vector<engine::Color> sceneColors) : m_SceneColors(std::move(sceneColors)) {}

  // One line per fault, each naming the widgets by their paths.
  std::vector<std::string> Inspect(engine::World& world) const;

private:
  std::vector<engine::Color> m_SceneColors;
};

}  // namespace straddle
