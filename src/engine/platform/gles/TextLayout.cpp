/*
 * Turns UTF-8 text into glyph quads in three steps: decoding to codepoints, breaking those into
 * lines, then aligning and placing each glyph. Lines are index ranges into m_Codepoints, so they
 * mean something only until the next decode. Fits and BestFitSize run the first two steps on the
 * same buffers and leave m_Quads alone; after them LineCount describes the last size tried, and
 * Layout must run again to bring lines and quads together.
 */
#include "engine/platform/gles/TextLayout.h"

#include "engine/platform/gles/FontAtlas.h"

namespace engine::gles {
namespace {

constexpr float c_FitSlack = 0.5f;  // pixels of rounding a fit forgives

}  // namespace

// A byte that cannot start a sequence, or a sequence cut off by the end, becomes '?' and skips one
// byte, so decoding resumes at the next.
void TextLayout::Decode(std::string_view _Text) {
  m_Codepoints.clear();
  for (size_t i = 0; i < _Text.size();) {
    const auto c = static_cast<unsigned char>(_Text[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    const bool truncated = extra > 0 && i + static_cast<size_t>(extra) >= _Text.size();
    if (extra < 0 || truncated) {
      m_Codepoints.push_back('?');
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload bits. For C3 A9, extra is 1, C3 & 1F gives 3, and 3
    // << 6 | 29 gives E9.
    std::uint32_t cp = extra == 0 ? c : (c & (0x3Fu >> extra));
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(_Text[i + static_cast<size_t>(k)]) & 0x3Fu);
    m_Codepoints.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
}

// Kerning looks at the next codepoint of the whole text, even when that is the space or newline
// ending the line.
float TextLayout::Advance(size_t _Index, float _Scale) const {
  const std::uint32_t cp = m_Codepoints[_Index];
  const GlyphInfo* g = m_Font->Find(cp);
  float advance = g ? g->advance : 0.0f;
  if (_Index + 1 < m_Codepoints.size()) advance += m_Font->Kerning(cp, m_Codepoints[_Index + 1]);
  return advance * _Scale;
}

// Greedy wrapping in one pass. At least one line results, even for empty text, and a trailing
// newline adds an empty one.
void TextLayout::BreakLines(float _Scale, float _Width) {
  m_Lines.clear();
  Line line;
  size_t lastSpace = SIZE_MAX;
  float widthAtSpace = 0.0f;
  for (size_t i = 0; i < m_Codepoints.size(); ++i) {
    const std::uint32_t cp = m_Codepoints[i];
    if (cp == '\n') {
      line.end = i;
      m_Lines.push_back(line);
      line = {i + 1, i + 1, 0.0f};
      lastSpace = SIZE_MAX;
      continue;
    }
    const float advance = Advance(i, _Scale);
    if (cp != ' ' && line.width + advance > _Width + c_FitSlack && lastSpace != SIZE_MAX) {
      // Break at the last space: it ends this line and is not drawn.
      m_Lines.push_back({line.begin, lastSpace, widthAtSpace});
      line.begin = lastSpace + 1;
      line.width = 0.0f;
      // The characters after the space move to the new line and are measured again. With "aa bb",
      // 10 per character and width 45, the second b breaks at index 2, leaving 20 above and
      // carrying one b of 10.
      for (size_t k = line.begin; k < i; ++k) line.width += Advance(k, _Scale);
      lastSpace = SIZE_MAX;
    }
    if (cp == ' ') {
      lastSpace = i;
      // Taken before the space's own advance, so that a centred or right-aligned line ignores it.
      widthAtSpace = line.width;
    }
    line.width += advance;
  }
  line.end = m_Codepoints.size();
  m_Lines.push_back(line);
}

void TextLayout::Layout(std::string_view _Text, float _Size, const Rect& _Rect, HorizontalAlign _H, VerticalAlign _V) {
  m_Quads.clear();
  Decode(_Text);
  const float scale = _Size / FontAtlas::c_BaseSize;
  BreakLines(scale, _Rect.Width());
  const float lineHeight = m_Font->LineHeight() * scale;
  const float block = lineHeight * static_cast<float>(m_Lines.size());
  float top = _Rect.max.y;
  if (_V == VerticalAlign::MIDDLE) top = _Rect.Center().y + block * 0.5f;
  else if (_V == VerticalAlign::BOTTOM) top = _Rect.min.y + block;
  // y grows upwards, so the first baseline lies one ascent below the block's top and later ones go
  // down from there.
  float baseline = top - m_Font->Ascent() * scale;
  for (const Line& line : m_Lines) {
    float x = _Rect.min.x;
    if (_H == HorizontalAlign::CENTER) x = _Rect.Center().x - line.width * 0.5f;
    else if (_H == HorizontalAlign::RIGHT) x = _Rect.max.x - line.width;
    for (size_t i = line.begin; i < line.end; ++i) {
      const GlyphInfo* g = m_Font->Find(m_Codepoints[i]);
      // Glyphs without an area, such as a space, give no quad but still move x.
      if (g && g->max.x > g->min.x) {
        GlyphQuad quad;
        quad.screen = {Vector2(x, baseline) + g->min * scale, Vector2(x, baseline) + g->max * scale};
        quad.uvMin = g->uvMin;
        quad.uvMax = g->uvMax;
        m_Quads.push_back(quad);
      }
      x += Advance(i, scale);
    }
    baseline -= lineHeight;
  }
}

bool TextLayout::Fits(std::string_view _Text, float _Size, const Rect& _Rect) {
  Decode(_Text);
  const float scale = _Size / FontAtlas::c_BaseSize;
  BreakLines(scale, _Rect.Width());
  for (const Line& line : m_Lines)
    if (line.width > _Rect.Width() + c_FitSlack) return false;
  return m_Font->LineHeight() * scale * static_cast<float>(m_Lines.size()) <= _Rect.Height() + c_FitSlack;
}

// A binary search, which relies on larger sizes not fitting once a smaller one fails. _Min is
// returned without having fitted if nothing does.
int TextLayout::BestFitSize(std::string_view _Text, int _Min, int _Max, float _PixelsPerUnit, const Rect& _Rect) {
  int low = _Min, high = _Max, best = _Min;
  while (low <= high) {
    const int mid = low + (high - low) / 2;
    if (Fits(_Text, static_cast<float>(mid) * _PixelsPerUnit, _Rect)) {
      best = mid;
      low = mid + 1;
    } else {
      high = mid - 1;
    }
  }
  return best;
}

}  // namespace engine::gles
