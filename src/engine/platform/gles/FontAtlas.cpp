#include "engine/platform/gles/FontAtlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace engine::gles {
namespace {

constexpr int c_Padding = 6;
constexpr int c_AtlasWidth = 1024;
constexpr std::uint32_t c_GlyphCount = 256;

bool Covered(std::uint32_t codepoint) {
  return (codepoint >= 32 && codepoint < 127) || (codepoint >= 160 && codepoint < c_GlyphCount);
}

}  // namespace

struct FontAtlas::Impl {
  stbtt_fontinfo info{};
};

FontAtlas::FontAtlas() : m_Impl(std::make_unique<Impl>()) {}
FontAtlas::~FontAtlas() = default;

std::optional<std::filesystem::path> FontAtlas::FindSystemFont(bool bold) {
  static const char* const c_Bold[] = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
      "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
      "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
      "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
      "/Library/Fonts/Arial Bold.ttf",
      "C:/Windows/Fonts/arialbd.ttf",
  };
  static const char* const c_Regular[] = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/TTF/DejaVuSans.ttf",
      "/usr/share/fonts/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
      "/Library/Fonts/Arial.ttf",
      "C:/Windows/Fonts/arial.ttf",
  };
  std::error_code error;
  for (const char* path : bold ? c_Bold : c_Regular)
    if (std::filesystem::is_regular_file(path, error)) return std::filesystem::path(path);
  // A regular face stands in for a missing bold one, and the other way round.
  for (const char* path : bold ? c_Regular : c_Bold)
    if (std::filesystem::is_regular_file(path, error)) return std::filesystem::path(path);
  return std::nullopt;
}

bool FontAtlas::Build(std::vector<unsigned char> ttf, std::string& error) {
  m_Ttf = std::move(ttf);
  stbtt_fontinfo& info = m_Impl->info;
  const int offset = m_Ttf.empty() ? -1 : stbtt_GetFontOffsetForIndex(m_Ttf.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info, m_Ttf.data(), offset)) {
    error = "not a TrueType font";
    return false;
  }
  m_Scale = stbtt_ScaleForPixelHeight(&info, c_BaseSize);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  m_Ascent = static_cast<float>(ascent) * m_Scale;
  m_Descent = static_cast<float>(descent) * m_Scale;
  m_LineGap = static_cast<float>(gap) * m_Scale;

  struct Bitmap {
    unsigned char* pixels = nullptr;
    int w = 0, h = 0, xoff = 0, yoff = 0, x = 0, y = 0;
  };
  std::vector<Bitmap> bitmaps(c_GlyphCount);
  m_Glyphs.assign(c_GlyphCount, {});
  m_Present.assign(c_GlyphCount, false);
  // Shelf packing: glyphs left to right, a new row when one is full.
  int x = 0, y = 0, rowHeight = 0;
  for (std::uint32_t cp = 0; cp < c_GlyphCount; ++cp) {
    if (!Covered(cp) || !stbtt_FindGlyphIndex(&info, static_cast<int>(cp))) continue;
    Bitmap& b = bitmaps[cp];
    b.pixels = stbtt_GetCodepointSDF(&info, m_Scale, static_cast<int>(cp), c_Padding, 128, 128.0f / c_Padding, &b.w, &b.h,
                                     &b.xoff, &b.yoff);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &advance, &bearing);
    m_Glyphs[cp].advance = static_cast<float>(advance) * m_Scale;
    m_Present[cp] = true;
    if (!b.pixels) continue;  // a space: an advance and nothing to draw
    if (x + b.w > c_AtlasWidth) {
      x = 0;
      y += rowHeight + 1;
      rowHeight = 0;
    }
    b.x = x;
    b.y = y;
    x += b.w + 1;
    rowHeight = std::max(rowHeight, b.h);
  }
  m_Width = c_AtlasWidth;
  m_Height = y + rowHeight + 1;
  m_Pixels.assign(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height), 0);
  for (std::uint32_t cp = 0; cp < c_GlyphCount; ++cp) {
    Bitmap& b = bitmaps[cp];
    if (!b.pixels) continue;
    for (int row = 0; row < b.h; ++row)
      std::memcpy(&m_Pixels[static_cast<size_t>(b.y + row) * static_cast<size_t>(m_Width) + static_cast<size_t>(b.x)],
                  b.pixels + row * b.w, static_cast<size_t>(b.w));
    stbtt_FreeSDF(b.pixels, nullptr);
    GlyphInfo& g = m_Glyphs[cp];
    // stb gives offsets with y down; the layout works with y up.
    g.min = {static_cast<float>(b.xoff), static_cast<float>(-b.yoff - b.h)};
    g.max = {static_cast<float>(b.xoff + b.w), static_cast<float>(-b.yoff)};
    g.uvMin = {static_cast<float>(b.x) / static_cast<float>(m_Width), static_cast<float>(b.y) / static_cast<float>(m_Height)};
    g.uvMax = {static_cast<float>(b.x + b.w) / static_cast<float>(m_Width),
               static_cast<float>(b.y + b.h) / static_cast<float>(m_Height)};
  }
  return true;
}

const GlyphInfo* FontAtlas::Find(std::uint32_t codepoint) const {
  if (codepoint < m_Present.size() && m_Present[codepoint]) return &m_Glyphs[codepoint];
  if (m_Present.size() > '?' && m_Present['?']) return &m_Glyphs['?'];
  return nullptr;
}

float FontAtlas::Kerning(std::uint32_t left, std::uint32_t right) const {
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&m_Impl->info, static_cast<int>(left), static_cast<int>(right))) *
         m_Scale;
}

}  // namespace engine::gles
