#include "engine/Widget.h"

#include <utility>
#include <vector>

#include "engine/Canvas.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Input.h"

namespace engine {

STRADDLE_COMPONENT(Widget);

Vector2 UIFrame::ToLocal(Vector2 _Screen) const {
  // A zero scale collapses the frame to its origin; every point maps to it.
  Vector2 safe(scale.x == 0.0f ? 1.0f : scale.x, scale.y == 0.0f ? 1.0f : scale.y);
  return (_Screen - origin) / safe;
}

Rect UIFrame::ScreenRect() const {
  Rect r{ToScreen(rect.min), ToScreen(rect.max)};
  if (scale.x < 0.0f) std::swap(r.min.x, r.max.x);
  if (scale.y < 0.0f) std::swap(r.min.y, r.max.y);
  return r;
}

UIFrame UIFrame::FullScreen() {
  UIFrame f;
  f.rect = {{0.0f, 0.0f}, {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}};
  return f;
}

void Widget::Describe(Fields& _F) {
  _F.Field("m_AnchorMin", m_AnchorMin);
  _F.Field("m_AnchorMax", m_AnchorMax);
  _F.Field("m_Pivot", m_Pivot);
  _F.Field("m_AnchoredPosition", m_AnchoredPosition);
  _F.Field("m_SizeDelta", m_SizeDelta);
}

void Widget::Stretch() {
  m_AnchorMin = Vector2(0.0f);
  m_AnchorMax = Vector2(1.0f);
  m_SizeDelta = Vector2(0.0f);
  m_AnchoredPosition = Vector2(0.0f);
}

UIFrame Widget::FrameIn(const UIFrame& _Parent) const {
  const Vector2 parentSize = _Parent.rect.Size();
  const Vector2 anchorMin = _Parent.rect.min + m_AnchorMin * parentSize;
  const Vector2 anchorMax = _Parent.rect.min + m_AnchorMax * parentSize;
  const Vector2 size = (anchorMax - anchorMin) + m_SizeDelta;
  const Vector2 pivotInParent = anchorMin + (anchorMax - anchorMin) * m_Pivot + m_AnchoredPosition;
  const Vector3& scale = GetTransform().LocalScale();

  UIFrame f;
  f.rect = {-m_Pivot * size, (Vector2(1.0f) - m_Pivot) * size};
  f.origin = _Parent.ToScreen(pivotInParent);
  f.scale = _Parent.scale * Vector2(scale.x, scale.y);
  return f;
}

UIFrame Widget::Frame() const { return FrameOf(GetGameObject()); }

Canvas* Widget::GetCanvas() const { return Canvas::RootOf(GetGameObject()); }

UIFrame Widget::FrameOf(const GameObject& _Object) {
  // Up to the root canvas, then back down applying each widget on the way.
  std::vector<const Transform*> chain;
  const Canvas* canvas = nullptr;
  size_t canvasIndex = 0;
  for (const Transform* t = &_Object.GetTransform(); t; t = t->Parent()) {
    chain.push_back(t);
    if (const Canvas* c = t->GetGameObject().GetComponent<Canvas>()) {
      canvas = c;
      canvasIndex = chain.size() - 1;
    }
  }
  UIFrame frame = canvas ? canvas->RootFrame() : UIFrame::FullScreen();
  // The canvas decides its own object's rectangle: any Widget there is ignored.
  size_t first = canvas ? canvasIndex : chain.size();
  for (size_t i = first; i-- > 0;)
    if (const Widget* w = chain[i]->GetGameObject().GetComponent<Widget>()) frame = w->FrameIn(frame);
  return frame;
}

}  // namespace engine
