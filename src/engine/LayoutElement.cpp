/*
 * Stores the sizes a widget asks for and marks the object's transform on each change, so that the
 * next layout pass sees a newer stamp and runs the controllers that read it.
 */
#include "engine/LayoutElement.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"

namespace engine {

STRADDLE_COMPONENT(LayoutElement);

void LayoutElement::Describe(Fields& f) {
  f.Field("m_MinWidth", m_MinWidth);
  f.Field("m_MinHeight", m_MinHeight);
  f.Field("m_PreferredWidth", m_PreferredWidth);
  f.Field("m_PreferredHeight", m_PreferredHeight);
  f.Field("m_IgnoreLayout", m_IgnoreLayout);
}

// A negative value leaves that axis unset: LayoutRebuilder::MinSize takes a minimum from here only
// when it is 0 or more.
void LayoutElement::SetMinSize(float width, float height) {
  m_MinWidth = width;
  m_MinHeight = height;
  MarkTransformChanged();
}

void LayoutElement::SetPreferredSize(float width, float height) {
  m_PreferredWidth = width;
  m_PreferredHeight = height;
  MarkTransformChanged();
}

void LayoutElement::SetIgnoreLayout(bool ignore) {
  m_IgnoreLayout = ignore;
  MarkTransformChanged();
}

}  // namespace engine
