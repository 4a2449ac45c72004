#include "engine/LayoutElement.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"

namespace engine {

STRADDLE_COMPONENT(LayoutElement);

void LayoutElement::Describe(Fields& f) {
  f.Field("m_MinWidth", m_MinWidth);
  f.Field("m_MinHeight", m_MinHeight);
  f.Field("m_PreferredWidth", m_PreferredWidth);
  f.Field("m_PreferredHeight", m_PreferredHeight);
  f.Field("m_IgnoreLayout", m_IgnoreLayout);
}

}  // namespace engine
