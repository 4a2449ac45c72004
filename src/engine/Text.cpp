/*
 * Loads and checks a label's authored fields and keeps its best-fit size range in order.
 */
#include "engine/Text.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"

namespace engine {

STRADDLE_COMPONENT(Text);

void Text::Describe(Fields& _F) {
  Graphic::Describe(_F);
  _F.Field("m_Text", m_Text);
  _F.Field("m_FontSize", m_FontSize);
  _F.Field("m_Font", m_Font);
  _F.Field("m_Bold", m_Bold);
  _F.Field("m_HorizontalAlign", m_HorizontalAlign);
  _F.Field("m_VerticalAlign", m_VerticalAlign);
  _F.Field("m_BestFit", m_BestFit);
  _F.Field("m_MinSize", m_MinSize);
  _F.Field("m_MaxSize", m_MaxSize);
  // The checks see the final values, authored or default, so an m_MinSize of 90 alone fails
  // against the default m_MaxSize of 80.
  if (m_FontSize < 1) _F.Fail(_F.Where("m_FontSize"), "expected a size of 1 or more");
  if (m_HorizontalAlign < HorizontalAlign::LEFT || m_HorizontalAlign > HorizontalAlign::RIGHT)
    _F.Fail(_F.Where("m_HorizontalAlign"), "expected 0 (left), 1 (centre) or 2 (right)");
  if (m_VerticalAlign < VerticalAlign::TOP || m_VerticalAlign > VerticalAlign::BOTTOM)
    _F.Fail(_F.Where("m_VerticalAlign"), "expected 0 (top), 1 (middle) or 2 (bottom)");
  if (m_MinSize < 1) _F.Fail(_F.Where("m_MinSize"), "expected a size of 1 or more");
  if (m_MaxSize < m_MinSize) _F.Fail(_F.Where("m_MaxSize"), "expected a size of at least m_MinSize");
}

void Text::SetBestFitRange(int _Min, int _Max) {
  // The minimum is settled first because the maximum is measured against it: (0, -5) gives 1 and
  // 1, (20, 10) gives 20 and 20.
  m_MinSize = std::max(1, _Min);
  m_MaxSize = std::max(m_MinSize, _Max);
}

}  // namespace engine
