#pragma once
// FontAtlas: one TrueType font rendered once into a signed-distance atlas,
// so text stays sharp at any size. Covers printable ASCII and Latin-1.
//
//   FindSystemFont(bold)   the first font of a short search list (DejaVu, ...)
//   Build(ttf bytes)       renders the glyphs at c_BaseSize pixels
//   Find(codepoint)        a glyph's quad and atlas rectangle ('?' for others)
// All metrics are in pixels at c_BaseSize, y up from the baseline.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine::gles {

struct GlyphInfo {
  Vector2 min{0.0f};    // the quad from the pen position
  Vector2 max{0.0f};
  Vector2 uvMin{0.0f};  // in the atlas, v down from the first row
  Vector2 uvMax{0.0f};
  float advance = 0.0f;
};

class FontAtlas {
public:
  static constexpr float c_BaseSize = 48.0f;

  FontAtlas();
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  static std::optional<std::filesystem::path> FindSystemFont(bool bold);

  bool Build(std::vector<unsigned char> ttf, std::string& error);
  const GlyphInfo* Find(std::uint32_t codepoint) const;
  float Kerning(std::uint32_t left, std::uint32_t right) const;
  float Ascent() const { return m_Ascent; }
  float Descent() const { return m_Descent; }  // negative: below the baseline
  float LineHeight() const { return m_Ascent - m_Descent + m_LineGap; }

  int Width() const { return m_Width; }
  int Height() const { return m_Height; }
  // One byte per texel: 128 on the outline, more inside.
  const std::vector<std::uint8_t>& Pixels() const { return m_Pixels; }

private:
  struct Impl;
  std::vector<unsigned char> m_Ttf;
  std::unique_ptr<Impl> m_Impl;
  std::vector<GlyphInfo> m_Glyphs;  // by codepoint, 0..255
  std::vector<bool> m_Present;
  std::vector<std::uint8_t> m_Pixels;
  int m_Width = 0;
  int m_Height = 0;
  float m_Scale = 1.0f;
  float m_Ascent = 0.0f;
  float m_Descent = 0.0f;
  float m_LineGap = 0.0f;
};

}  // namespace engine::gles
