#include "engine/Text.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"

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
  if (m_FontSize < 1) f.Fail(f.Where("m_FontSize"), "expected a size of 1 or more");
  if (m_HorizontalAlign < HorizontalAlign::LEFT || m_HorizontalAlign > HorizontalAlign::RIGHT)
    f.Fail(f.Where("m_HorizontalAlign"), "expected 0 (left), 1 (centre) or 2 (right)");
  if (m_VerticalAlign < VerticalAlign::TOP || m_VerticalAlign > VerticalAlign::BOTTOM)
    f.Fail(f.Where("m_VerticalAlign"), "expected 0 (top), 1 (middle) or 2 (bottom)");
  if (m_MinSize < 1) f.Fail(f.Where("m_MinSize"), "expected a size of 1 or more");
  if (m_MaxSize < m_MinSize) f.Fail(f.Where("m_MaxSize"), "expected a size of at least m_MinSize");
}

void Text::SetBestFitRange(int min, int max) {
  m_MinSize = std::max(1, min);
  m_MaxSize = std::max(m_MinSize, max);
}

}  // namespace engine
