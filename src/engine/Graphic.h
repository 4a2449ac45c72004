#pragma once
// Graphic: what Image and Text share — something drawn in a widget's rectangle.
//
//   color           the authored colour
//   tint            laid over the colour by a Button or Toggle (white otherwise)
//   raycastTarget   catches the pointer; a Graphic with it off is see-through
//   DrawColor()     colour × tint, with alpha × the canvas groups' alpha
//
// A Graphic draws in its object's Widget rectangle, or in the nearest one above
// when its object has none.
//
// Authored fields: m_Color, m_RaycastTarget.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Widget.h"

namespace engine {

class Graphic : public Component {
public:
  void Describe(Fields& fields) override;

  const Color& GetColor() const { return m_Color; }
  void SetColor(const Color& color) { m_Color = color; }
  bool RaycastTarget() const { return m_RaycastTarget; }
  void SetRaycastTarget(bool target) { m_RaycastTarget = target; }
  const Color& Tint() const { return m_Tint; }
  void SetTint(const Color& tint) { m_Tint = tint; }

  // Colour × tint, before the canvas groups' alpha.
  Color TintedColor() const;
  Color DrawColor() const;
  Rect ScreenRect() const { return Widget::FrameOf(GetGameObject()).ScreenRect(); }

protected:
  Graphic() = default;

private:
  Color m_Color = Color::White();
  Color m_Tint = Color::White();
  bool m_RaycastTarget = true;
};

}  // namespace engine
