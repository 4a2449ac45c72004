/*
 * Renders the font's glyphs as signed distance fields with stb_truetype and packs them into one
 * single-channel image. Build works in two passes, because the image height, which the buffer and
 * texture coordinates depend on, is known only once every glyph is placed. Find reads the tables
 * Build filled.
 */
#include "engine/platform/gles/FontAtlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cstring>

namespace engine::gles {
namespace {

constexpr int c_Padding = 6;
constexpr int c_AtlasWidth = 1024;
constexpr std::uint32_t c_GlyphCount = Font::c_GlyphCount;

}  // namespace

bool FontAtlas::Build(const Font& font, std::string& error) {
  m_Font = &font;
  const stbtt_fontinfo* infoPtr = font.Info();
  if (!infoPtr) {
    error = "no font outlines to draw";
    return false;
  }
  const stbtt_fontinfo& info = *infoPtr;
  const float scale = font.Scale();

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
    if (!font.Has(cp)) continue;
    Bitmap& b = bitmaps[cp];
    // The outline has value 128 and each pixel outwards loses 128 / 6, about 21.3, so the field
    // reaches 0 just at the padding's edge. stb allocates the bitmap, which stays ours until
    // stbtt_FreeSDF below.
    b.pixels = stbtt_GetCodepointSDF(&info, scale, static_cast<int>(cp), c_Padding, 128, 128.0f / c_Padding, &b.w, &b.h,
                                     &b.xoff, &b.yoff);
    m_Glyphs[cp].advance = font.Advance(cp);
    m_Present[cp] = true;
    if (!b.pixels) continue;  // a space: an advance and nothing to draw
    // At x = 1000 a glyph 30 wide would end at 1030, past 1024, so it opens a new row.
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
    // With yoff -20 and h 30 the quad spans y -10 to 20. Texture v still grows downwards, so min.y
    // pairs with uvMax.y.
    GlyphInfo& g = m_Glyphs[cp];
    // stb gives offsets with y down; the layout works with y up.
    g.min = {static_cast<float>(b.xoff), static_cast<float>(-b.yoff - b.h)};
    g.max = {static_cast<float>(b.xoff + b.w), static_cast<float>(-b.yoff)};
    g.uvMin = {static_cast<float>(b.x) / static_cast<float>(m_Width),
               static_cast<float>(b.y) / static_cast<float>(m_Height)};
    g.uvMax = {static_cast<float>(b.x + b.w) / static_cast<float>(m_Width),
               static_cast<float>(b.y + b.h) / static_cast<float>(m_Height)};
  }
  return true;
}

const GlyphInfo* FontAtlas::Find(std::uint32_t codepoint) const {
  if (codepoint < m_Present.size() && m_Present[codepoint]) return &m_Glyphs[codepoint];
  // A missing glyph shows as '?'; callers get nullptr when that is missing too.
  if (m_Present.size() > '?' && m_Present['?']) return &m_Glyphs['?'];
  return nullptr;
}

}  // namespace engine::gles
