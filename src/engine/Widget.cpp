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

// One that goes marks its transform in OnDestroy (or never woke, and then
// nothing below it kept a frame: only active objects keep theirs).
Widget::Widget() { ForgetFrames(); }

void Widget::Stretch() {
  Set(m_AnchorMin, Vector2(0.0f));
  Set(m_AnchorMax, Vector2(1.0f));
  Set(m_SizeDelta, Vector2(0.0f));
  Set(m_AnchoredPosition, Vector2(0.0f));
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

Canvas* Widget::GetCanvas() const { return Canvas::RootOf(GetGameObject()); }

namespace {

// The canvas on object when no canvas lies above it: it decides the object's
// own rectangle (any Widget there is ignored).
const Canvas* RootCanvasOn(const GameObject& object) {
  const Canvas* canvas = object.GetComponent<Canvas>();
  if (!canvas) return nullptr;
  for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
    if (t->GetGameObject().GetComponent<Canvas>()) return nullptr;
  return canvas;
}

// object's frame from its parent's: widget (object's own, or null) applied to
// what lies above it, the whole screen above the top of the chain.
UIFrame WorkOut(const GameObject& object, const Widget* widget) {
  if (const Canvas* canvas = RootCanvasOn(object)) return canvas->RootFrame();
  const Transform* parent = object.GetTransform().Parent();
  const UIFrame above = parent ? Widget::FrameOf(parent->GetGameObject()) : UIFrame::FullScreen();
  return widget ? widget->FrameIn(above) : above;
}

}  // namespace

UIFrame Widget::Frame() const {
  const GameObject& object = GetGameObject();
  // Only an active object keeps its frame: below an inactive one, a widget or
  // a canvas may be added and not wake (nor say so) until it activates.
  if (!object.ActiveInHierarchy()) return FrameOf(object);
  if (m_FrameClock != 0 && m_FrameScreen == Screen::Revision() && m_FrameGeneration == s_Generation &&
      !GetTransform().ChangedSince(m_FrameClock))
    return m_Frame;
  // The object's rectangle is its first widget's: a second one keeps nothing.
  if (object.GetComponent<Widget>() != this) return FrameOf(object);
  m_Frame = WorkOut(object, this);
  m_FrameClock = Transform::Clock();
  m_FrameScreen = Screen::Revision();
  m_FrameGeneration = s_Generation;
  return m_Frame;
}

UIFrame Widget::FrameOf(const GameObject& object) {
  const Widget* widget = object.GetComponent<Widget>();
  if (widget && object.ActiveInHierarchy()) return widget->Frame();
  return WorkOut(object, widget);
}

}  // namespace engine
