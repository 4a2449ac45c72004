/*
 * Stores a label's authored text settings and answers size questions by running a TextLayout over
 * the label's current face. The measuring methods share one static layout, which is pointed at the
 * right face on each use. Setters that affect the measured size mark the transform as changed,
 * which is how layout learns that it must measure again.
 */
#include "engine/Text.h"

#include <algorithm>
#include <utility>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Font.h"
#include "engine/TextLayout.h"

namespace engine {

STRADDLE_COMPONENT(Text);

void Text::Describe(Fields& f) {
  Graphic::Describe(f);
  f.Field("m_Text", m_Text);
  f.Field("m_FontSize", m_FontSize);
  f.Field("m_Font", m_Font);
  f.Field("m_Bold", m_Bold);
  f.Field("m_HorizontalAlign", m_HorizontalAlign);
  f.Field("m_VerticalAlign", m_VerticalAlign);
  f.Field("m_BestFit", m_BestFit);
  f.Field("m_MinSize", m_MinSize);
  f.Field("m_MaxSize", m_MaxSize);
  // The checks come after the reads because they judge the loaded values, and m_MaxSize is
  // compared with m_MinSize: 12 and 10 for minimum and maximum fail on m_MaxSize.
  if (m_FontSize < 1) f.Fail(f.Where("m_FontSize"), "expected a size of 1 or more");
  if (m_HorizontalAlign < HorizontalAlign::LEFT || m_HorizontalAlign > HorizontalAlign::RIGHT)
    f.Fail(f.Where("m_HorizontalAlign"), "expected 0 (left), 1 (centre) or 2 (right)");
  if (m_VerticalAlign < VerticalAlign::TOP || m_VerticalAlign > VerticalAlign::BOTTOM)
    f.Fail(f.Where("m_VerticalAlign"), "expected 0 (top), 1 (middle) or 2 (bottom)");
  if (m_MinSize < 1) f.Fail(f.Where("m_MinSize"), "expected a size of 1 or more");
  if (m_MaxSize < m_MinSize) f.Fail(f.Where("m_MaxSize"), "expected a size of at least m_MinSize");
}

namespace {

// One scratch layout: measuring a label every frame allocates nothing once
// its lists have grown.
TextLayout& Scratch(const Font& face) {
  static TextLayout s_Layout(face);
  // The static is built with the face of the first caller only, so without this call each later
  // label would be measured with that face.
  s_Layout.SetFont(face);
  return s_Layout;
}

Rect Box(Vector2 size) { return {Vector2(0.0f), size}; }

}  // namespace

const Font& Text::Face() const { return Font::For(m_Font, m_Bold); }

Vector2 Text::PreferredSize(float maxWidth) const { return MeasureAt(m_BestFit ? m_MaxSize : m_FontSize, maxWidth); }

Vector2 Text::MeasureAt(int size, float maxWidth) const {
  // BreakLines makes one line even from no text, so without this an empty label would measure one
  // line high.
  if (m_Text.empty()) return Vector2(0.0f);
  return Scratch(Face()).Measure(m_Text, static_cast<float>(size), maxWidth);
}

int Text::SizeIn(Vector2 box) const {
  if (!m_BestFit) return m_FontSize;
  // A pixelsPerUnit of 1 keeps the candidate sizes in the same canvas units as the box.
  return Scratch(Face()).BestFitSize(m_Text, m_MinSize, m_MaxSize, 1.0f, Box(box));
}

bool Text::FitsAt(int size, Vector2 box) const {
  return m_Text.empty() || Scratch(Face()).Fits(m_Text, static_cast<float>(size), Box(box));
}

void Text::SetText(std::string text) {
  if (text == m_Text) return;
  m_Text = std::move(text);
  MarkTransformChanged();
}

void Text::SetFontSize(int size) {
  const int clamped = size < 1 ? 1 : size;
  if (clamped == m_FontSize) return;
  m_FontSize = clamped;
  MarkTransformChanged();
}

void Text::SetFont(std::string font) {
  if (font == m_Font) return;
  m_Font = std::move(font);
  MarkTransformChanged();
}

void Text::SetBold(bool bold) {
  if (bold == m_Bold) return;
  m_Bold = bold;
  MarkTransformChanged();
}

void Text::SetBestFit(bool bestFit) {
  if (bestFit == m_BestFit) return;
  m_BestFit = bestFit;
  MarkTransformChanged();
}

void Text::SetBestFitRange(int min, int max) {
  // The minimum is settled first because the maximum is held against the stored value: (0, -5)
  // becomes 1 and 1.
  m_MinSize = std::max(1, min);
  m_MaxSize = std::max(m_MinSize, max);
  MarkTransformChanged();
}

}  // namespace engine
