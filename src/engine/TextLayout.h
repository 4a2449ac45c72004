#pragma once
// TextLayout: places a label's glyphs in its rectangle, from the face's metrics.
//
//   words wrap at spaces when a line would pass the rectangle's width; "\n"
//   always breaks; a word wider than the rectangle stays whole on its line
//   alignment: LEFT/CENTER/RIGHT per line, TOP/MIDDLE/BOTTOM for the block
//   Measure(size, width)  the block's size: its widest line and its lines'
//                         height, wrapping at width (infinity: no wrap)
//   Fits(size)      every line within the width and the block within the height
//   BestFitSize     the largest whole size in min..max that fits (min if none)
// Sizes are pixels (or canvas units: any unit, as long as rect and size agree).
// The text is UTF-8; what the face lacks shows as '?'. Reusing one layout
// allocates nothing once its lists have grown.

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "engine/Text.h"
#include "engine/Widget.h"

namespace engine {

class Font;

// One drawn glyph: the pen position on its baseline, in the rect's units.
struct PlacedGlyph {
  std::uint32_t codepoint = 0;  // as the face draws it ('?' for what it lacks)
  Vector2 pen{0.0f};
};

class TextLayout {
public:
  explicit TextLayout(const Font& font) : m_Font(&font) {}
  void SetFont(const Font& font) { m_Font = &font; }

  // Lays out text; the glyphs are in Glyphs() until the next call, each drawn
  // at Scale() times the face's c_BaseSize metrics.
  void Layout(std::string_view text, float size, const Rect& rect, HorizontalAlign h, VerticalAlign v);
  Vector2 Measure(std::string_view text, float size, float width = std::numeric_limits<float>::infinity());
  bool Fits(std::string_view text, float size, const Rect& rect);
  int BestFitSize(std::string_view text, int min, int max, float pixelsPerUnit, const Rect& rect);

  const std::vector<PlacedGlyph>& Glyphs() const { return m_Glyphs; }
  float Scale() const { return m_Scale; }
  int LineCount() const { return static_cast<int>(m_Lines.size()); }
  const Font& GetFont() const { return *m_Font; }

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

  const Font* m_Font;
  std::vector<std::uint32_t> m_Codepoints;
  std::vector<Line> m_Lines;
  std::vector<PlacedGlyph> m_Glyphs;
  float m_Scale = 1.0f;
};

}  // namespace engine
