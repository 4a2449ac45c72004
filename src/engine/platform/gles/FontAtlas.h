#pragma once
// FontAtlas: one face (engine/Font.h, which measures) rendered once into a
// signed-distance atlas, so text stays sharp at any size. Covers printable
// ASCII and Latin-1.
//
//   Build(font)        renders the face's glyphs at Font::c_BaseSize pixels
//   Find(codepoint)    a glyph's quad and atlas rectangle ('?' for others)
// All metrics are in pixels at Font::c_BaseSize, y up from the baseline.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Font.h"
#include "engine/Math.h"

namespace engine::gles {

struct GlyphInfo {
  Vector2 min{0.0f};  // the quad from the pen position
  Vector2 max{0.0f};
  Vector2 uvMin{0.0f};  // in the atlas, v down from the first row
  Vector2 uvMax{0.0f};
  float advance = 0.0f;
};

class FontAtlas {
public:
  static constexpr float c_BaseSize = Font::c_BaseSize;

  // False (with a reason) for the stand-in face, which has no outlines.
  bool Build(const Font& font, std::string& error);
  const GlyphInfo* Find(std::uint32_t codepoint) const;
  const Font& GetFont() const { return *m_Font; }

  int Width() const { return m_Width; }
  int Height() const { return m_Height; }
  // One byte per texel: 128 on the outline, more inside.
  const std::vector<std::uint8_t>& Pixels() const { return m_Pixels; }

private:
  const Font* m_Font = nullptr;
  std::vector<GlyphInfo> m_Glyphs;  // by codepoint, 0..255
  std::vector<bool> m_Present;
  std::vector<std::uint8_t> m_Pixels;
  int m_Width = 0;
  int m_Height = 0;
};

}  // namespace engine::gles
