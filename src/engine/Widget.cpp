#include "engine/Widget.h"

#include <utility>

#include "engine/Canvas.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Input.h"

namespace engine {

STRADDLE_COMPONENT(Widget);

Vector2 UIFrame::ToLocal(Vector2 screen) const {
  // A zero scale collapses the frame to its origin; every point maps to it.
  Vector2 safe(scale.x == 0.0f ? 1.0f : scale.x, scale.y == 0.0f ? 1.0f : scale.y);
  return (screen - origin) / safe;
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

void Widget::Describe(Fields& f) {
  f.Field("m_AnchorMin", m_AnchorMin);
  f.Field("m_AnchorMax", m_AnchorMax);
  f.Field("m_Pivot", m_Pivot);
  f.Field("m_AnchoredPosition", m_AnchoredPosition);
  f.Field("m_SizeDelta", m_SizeDelta);
  f.Field("m_SafeArea", m_SafeArea);
  f.Field("m_Overlay", m_Overlay);
}

void Widget::Stretch() {
  m_AnchorMin = Vector2(0.0f);
  m_AnchorMax = Vector2(1.0f);
  m_SizeDelta = Vector2(0.0f);
  m_AnchoredPosition = Vector2(0.0f);
}

namespace {

// The part of the parent's rect inside the safe area, in the parent's units.
Rect SafePart(const UIFrame& parent) {
  if (Screen::GetSafeAreaInsets() == SafeAreaInsets{}) return parent.rect;
  const Rect screen = parent.ScreenRect().Intersect(Screen::SafeArea());
  if (screen.max.x <= screen.min.x || screen.max.y <= screen.min.y) return parent.rect;
  Vector2 a = parent.ToLocal(screen.min), b = parent.ToLocal(screen.max);
  return {glm::min(a, b), glm::max(a, b)};
}

}  // namespace

UIFrame Widget::FrameIn(const UIFrame& parent) const {
  const Rect box = m_SafeArea ? SafePart(parent) : parent.rect;
  const Vector2 parentSize = box.Size();
  const Vector2 anchorMin = box.min + m_AnchorMin * parentSize;
  const Vector2 anchorMax = box.min + m_AnchorMax * parentSize;
  const Vector2 size = (anchorMax - anchorMin) + m_SizeDelta;
  const Vector2 pivotInParent = anchorMin + (anchorMax - anchorMin) * m_Pivot + m_AnchoredPosition;
  const Vector3& scale = GetTransform().LocalScale();

  UIFrame f;
  f.rect = {-m_Pivot * size, (Vector2(1.0f) - m_Pivot) * size};
  f.origin = parent.ToScreen(pivotInParent);
  f.scale = parent.scale * Vector2(scale.x, scale.y);
  return f;
}

UIFrame Widget::Frame() const { return FrameOf(GetGameObject()); }

Canvas* Widget::GetCanvas() const { return Canvas::RootOf(GetGameObject()); }

namespace {

// The frame of transform's rectangle: top's frame with every widget below it
// applied on the way down. Walks the parent chain on the stack, so asking for a
// rectangle every frame builds no list.
UIFrame FrameBelow(const Transform* transform, const Transform* top, const UIFrame& topFrame) {
  if (transform == top) return topFrame;
  const UIFrame parent = FrameBelow(transform->Parent(), top, topFrame);
  const Widget* widget = transform->GetGameObject().GetComponent<Widget>();
  return widget ? widget->FrameIn(parent) : parent;
}

}  // namespace

UIFrame Widget::FrameOf(const GameObject& object) {
  // The root canvas decides its own object's rectangle: any Widget there is ignored.
  if (const Canvas* canvas = Canvas::RootOf(object))
    return FrameBelow(&object.GetTransform(), &canvas->GetTransform(), canvas->RootFrame());
  return FrameBelow(&object.GetTransform(), nullptr, UIFrame::FullScreen());
}

}  // namespace engine
