/*
 * Turns UTF-8 text into codepoints, splits them into lines and then either measures those lines or
 * places their glyphs. Layout, Measure and Fits each run Decode and then BreakLines, which refill
 * the shared codepoint and line lists, so a measurement replaces the lines of an earlier Layout
 * but leaves its glyphs. Positions have y growing upwards, so each further line has a lower
 * baseline.
 */
#include "engine/TextLayout.h"

#include "engine/Font.h"

#include <algorithm>

namespace engine {
namespace {

constexpr float c_FitSlack = 0.5f;  // pixels of rounding a fit forgives

}  // namespace

void TextLayout::Decode(std::string_view text) {
  m_Codepoints.clear();
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the number of bytes that follow: 0xC3 >> 5 is 6, so one. A
    // byte that can't start a sequence gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    const bool truncated = extra > 0 && i + static_cast<size_t>(extra) >= text.size();
    if (extra < 0 || truncated) {
      // Only this one byte is consumed, so decoding picks up again at the very next byte.
      m_Codepoints.push_back('?');
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: for C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29
    // gives 0xE9.
    std::uint32_t cp = extra == 0 ? c : (c & (0x3Fu >> extra));
    for (int k = 1; k <= extra; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3Fu);
    m_Codepoints.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
}

float TextLayout::Advance(size_t index, float scale) const {
  const std::uint32_t cp = m_Codepoints[index];
  float advance = m_Font->Advance(cp);
  if (index + 1 < m_Codepoints.size()) advance += m_Font->Kerning(cp, m_Codepoints[index + 1]);
  return advance * scale;
}

void TextLayout::BreakLines(float scale, float width) {
  m_Lines.clear();
  Line line;
  size_t lastSpace = SIZE_MAX;
  float widthAtSpace = 0.0f;
  for (size_t i = 0; i < m_Codepoints.size(); ++i) {
    const std::uint32_t cp = m_Codepoints[i];
    if (cp == '\n') {
      line.end = i;
      m_Lines.push_back(line);
      // The next line starts after the break, so "a\n" yields two lines, the second one empty.
      line = {i + 1, i + 1, 0.0f};
      lastSpace = SIZE_MAX;
      continue;
    }
    const float advance = Advance(i, scale);
    // A space never triggers a wrap, and SIZE_MAX means this line has no space to break at, which
    // is what keeps an overlong word whole.
    if (cp != ' ' && line.width + advance > width + c_FitSlack && lastSpace != SIZE_MAX) {
      // Break at the last space: it ends this line and is not drawn.
      m_Lines.push_back({line.begin, lastSpace, widthAtSpace});
      line.begin = lastSpace + 1;
      line.width = 0.0f;
      // Letters after the space were counted on the old line and must be summed again. With
      // advances of 10 and a width of 50, "aaa bbb" breaks at the second b: the first line keeps
      // 30, and the new one restarts at 10 for the first b.
      for (size_t k = line.begin; k < i; ++k) line.width += Advance(k, scale);
      lastSpace = SIZE_MAX;
    }
    if (cp == ' ') {
      lastSpace = i;
      widthAtSpace = line.width;
    }
    line.width += advance;
  }
  line.end = m_Codepoints.size();
  m_Lines.push_back(line);
}

void TextLayout::Layout(std::string_view text, float size, const Rect& rect, HorizontalAlign h, VerticalAlign v) {
  m_Glyphs.clear();
  Decode(text);
  const float scale = size / Font::c_BaseSize;
  m_Scale = scale;
  BreakLines(scale, rect.Width());
  const float lineHeight = m_Font->LineHeight() * scale;
  const float block = lineHeight * static_cast<float>(m_Lines.size());
  // For a rectangle from y 0 to 100 and a block 40 high, TOP starts at 100, MIDDLE at 70 and
  // BOTTOM at 40.
  float top = rect.max.y;
  if (v == VerticalAlign::MIDDLE)
    top = rect.Center().y + block * 0.5f;
  else if (v == VerticalAlign::BOTTOM)
    top = rect.min.y + block;
  float baseline = top - m_Font->Ascent() * scale;
  for (const Line& line : m_Lines) {
    float x = rect.min.x;
    if (h == HorizontalAlign::CENTER)
      x = rect.Center().x - line.width * 0.5f;
    else if (h == HorizontalAlign::RIGHT)
      x = rect.max.x - line.width;
    for (size_t i = line.begin; i < line.end; ++i) {
      const std::uint32_t cp = m_Font->Resolve(m_Codepoints[i]);
      // A space makes no glyph but still moves the pen.
      if (cp != ' ') m_Glyphs.push_back({cp, Vector2(x, baseline)});
      x += Advance(i, scale);
    }
    baseline -= lineHeight;
  }
}

Vector2 TextLayout::Measure(std::string_view text, float size, float width) {
  Decode(text);
  const float scale = size / Font::c_BaseSize;
  BreakLines(scale, width);
  float widest = 0.0f;
  for (const Line& line : m_Lines) widest = std::max(widest, line.width);
  return {widest, m_Font->LineHeight() * scale * static_cast<float>(m_Lines.size())};
}

bool TextLayout::Fits(std::string_view text, float size, const Rect& rect) {
  Decode(text);
  const float scale = size / Font::c_BaseSize;
  BreakLines(scale, rect.Width());
  for (const Line& line : m_Lines)
    if (line.width > rect.Width() + c_FitSlack) return false;
  return m_Font->LineHeight() * scale * static_cast<float>(m_Lines.size()) <= rect.Height() + c_FitSlack;
}

int TextLayout::BestFitSize(std::string_view text, int min, int max, float pixelsPerUnit, const Rect& rect) {
  // Binary search, which relies on a text that fits at one size also fitting at smaller ones. For
  // 10 to 80 it tries 45 first, then goes on in 46..80 or 10..44.
  int low = min, high = max, best = min;
  while (low <= high) {
    const int mid = low + (high - low) / 2;
    if (Fits(text, static_cast<float>(mid) * pixelsPerUnit, rect)) {
      best = mid;
      low = mid + 1;
    } else {
      high = mid - 1;
    }
  }
  return best;
}

}  // namespace engine
