/*
 * Multiplies a graphic's colour by its tint, channel by channel, then scales only the alpha by the
 * canvas groups' alpha for drawing.
 */
#include "engine/Graphic.h"

#include "engine/CanvasGroup.h"
#include "engine/Fields.h"

namespace engine {

void Graphic::Describe(Fields& f) {
  f.Field("m_Color", m_Color);
  f.Field("m_RaycastTarget", m_RaycastTarget);
}

Color Graphic::TintedColor() const {
  return {m_Color.r * m_Tint.r, m_Color.g * m_Tint.g, m_Color.b * m_Tint.b, m_Color.a * m_Tint.a};
}

Color Graphic::DrawColor() const {
  Color c = TintedColor();
  c.a *= CanvasGroup::StateOf(GetGameObject()).alpha;
  return c;
}

}  // namespace engine
