#pragma once
// TextLayout: places a label's glyphs in its rectangle.
//
//   words wrap at spaces when a line would pass the rectangle's width; "\n"
//   always breaks; a word wider than the rectangle stays whole on its line
//   alignment: LEFT/CENTER/RIGHT per line, TOP/MIDDLE/BOTTOM for the block
//   Fits(size)      every line within the width and the block within the height
//   BestFitSize     the largest whole size in min..max that fits (min if none)
// Sizes are pixels. The text is UTF-8; what the atlas lacks shows as '?'.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Text.h"
#include "engine/Widget.h"

namespace engine::gles {

class FontAtlas;

struct GlyphQuad {
  Rect screen;  // pixels, bottom-left origin
  Vector2 uvMin{0.0f};
  Vector2 uvMax{0.0f};
};

class TextLayout {
public:
  explicit TextLayout(const FontAtlas& font) : m_Font(&font) {}

  // Lays out text; the quads are in Quads() until the next call.
  void Layout(std::string_view text, float size, const Rect& rect, HorizontalAlign h, VerticalAlign v);
  bool Fits(std::string_view text, float size, const Rect& rect);
  int BestFitSize(std::string_view text, int min, int max, float pixelsPerUnit, const Rect& rect);

  const std::vector<GlyphQuad>& Quads() const { return m_Quads; }
  int LineCount() const { return static_cast<int>(m_Lines.size()); }

private:
  struct Line {
    size_t begin = 0;
    size_t end = 0;  // one past the last codepoint drawn
    float width = 0.0f;
  };
  void Decode(std::string_view text);
  // Splits the decoded text into lines at most width wide (in pixels at scale).
  void BreakLines(float scale, float width);
  float Advance(size_t index, float scale) const;

  const FontAtlas* m_Font;
  std::vector<std::uint32_t> m_Codepoints;
  std::vector<Line> m_Lines;
  std::vector<GlyphQuad> m_Quads;
};

}  // namespace engine::gles
