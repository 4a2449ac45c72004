#pragma once
// Widget: the rectangle of a UI object, placed inside its parent's rectangle.
//
//   anchorMin / anchorMax   corners of the anchor box, 0..1 of the parent rect
//                           (equal anchors: a point; different: the widget stretches)
//   pivot                   0..1 of the widget's own rect; scaling and
//                           anchoredPosition refer to it
//   anchoredPosition        the pivot's offset from the anchor box's pivot point
//   sizeDelta               the size on top of the anchor box's size
//   Transform local scale   scales the widget and its children about the pivot
//   safeArea                the anchor box is taken in the part of the parent's
//                           rect that lies inside the screen's safe area
//                           (Screen::SetSafeAreaInsets), so a notch or a rounded
//                           corner never covers it; backgrounds leave it off
//   overlay                 drawn over (or behind) other widgets on purpose: a
//                           modal panel, a backdrop, a badge on a button; layout
//                           checks count its overlaps only with its own subtree
//
// Rectangles are in canvas units (see Canvas.h) until ScreenRect(), which gives
// pixels with the origin at the bottom-left, as Input::PointerPosition does.
// An object under a canvas without a Widget is a transparent container: its
// children lay out in the nearest rectangle above it. Rotation is ignored.
//
// Authored fields: m_AnchorMin, m_AnchorMax, m_Pivot, m_AnchoredPosition,
// m_SizeDelta (all [x, y]), m_SafeArea, m_Overlay.

#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Canvas;
class GameObject;

// A rectangle in its own local units and where those units land on screen:
// screen = origin + scale * local.
struct UIFrame {
  Rect rect;             // local units, relative to the pivot
  Vector2 origin{0.0f};  // screen position of the local origin (the pivot)
  Vector2 scale{1.0f};   // pixels per local unit

  Vector2 ToScreen(Vector2 local) const { return origin + scale * local; }
  Vector2 ToLocal(Vector2 screen) const;
  // Pixels, bottom-left origin; a mirroring scale still gives min <= max.
  Rect ScreenRect() const;
  // The whole screen, one pixel per unit (for widgets outside any canvas).
  static UIFrame FullScreen();
};

class Widget : public Component {
public:
  Widget();

  void Describe(Fields& fields) override;

  const Vector2& AnchorMin() const { return m_AnchorMin; }
  void SetAnchorMin(Vector2 anchor) { Set(m_AnchorMin, anchor); }
  const Vector2& AnchorMax() const { return m_AnchorMax; }
  void SetAnchorMax(Vector2 anchor) { Set(m_AnchorMax, anchor); }
  void SetAnchors(Vector2 min, Vector2 max) {
    Set(m_AnchorMin, min);
    Set(m_AnchorMax, max);
  }
  const Vector2& Pivot() const { return m_Pivot; }
  void SetPivot(Vector2 pivot) { Set(m_Pivot, pivot); }
  const Vector2& AnchoredPosition() const { return m_AnchoredPosition; }
  void SetAnchoredPosition(Vector2 position) { Set(m_AnchoredPosition, position); }
  const Vector2& SizeDelta() const { return m_SizeDelta; }
  void SetSizeDelta(Vector2 size) { Set(m_SizeDelta, size); }
  bool SafeArea() const { return m_SafeArea; }
  void SetSafeArea(bool safeArea) { Set(m_SafeArea, safeArea); }
  bool Overlay() const { return m_Overlay; }
  void SetOverlay(bool overlay) { m_Overlay = overlay; }
  // Anchors at the parent's corners and no size delta: fills the parent.
  void Stretch();

  // --- Computed from the parent chain, on demand ---
  // This widget's frame inside a parent frame.
  UIFrame FrameIn(const UIFrame& parent) const;
  // Kept until something it was worked out from changes: a widget field, a
  // scale or a parent anywhere up the chain (each marks its transform, see
  // Transform::MarkChanged), a canvas, the screen. Asking every frame costs a
  // walk up the transform chain.
  UIFrame Frame() const;
  // Own units, relative to the pivot (the size after anchors).
  Rect LocalRect() const { return Frame().rect; }
  Rect ScreenRect() const { return Frame().ScreenRect(); }
  bool ContainsScreenPoint(Vector2 screen) const { return ScreenRect().Contains(screen); }
  // The root canvas above (or on) this object, nullptr outside any canvas.
  Canvas* GetCanvas() const;

  // The frame of any object: its own Widget's, else the nearest one above.
  static UIFrame FrameOf(const GameObject& object);

  // What a widget or a canvas appearing does to the frames kept below its
  // object, before it wakes and marks its transform (Canvas calls this).
  static void ForgetFrames() { ++s_Generation; }

protected:
  // Appearing, disappearing, and waking or going to sleep with the object:
  // the groups around it measure again.
  void Awake() override { MarkTransformChanged(); }
  void OnEnable() override { MarkTransformChanged(); }
  void OnDisable() override { MarkTransformChanged(); }
  void OnDestroy() override { MarkTransformChanged(); }

private:
  // Bit for bit, so that writing -0 over 0 still writes it.
  void Set(Vector2& field, Vector2 value) {
    if (SameBits(field, value)) return;
    field = value;
    MarkTransformChanged();
  }
  void Set(bool& field, bool value) {
    if (field == value) return;
    field = value;
    MarkTransformChanged();
  }

  Vector2 m_AnchorMin{0.5f};
  Vector2 m_AnchorMax{0.5f};
  Vector2 m_Pivot{0.5f};
  Vector2 m_AnchoredPosition{0.0f};
  Vector2 m_SizeDelta{100.0f};
  bool m_SafeArea = false;
  bool m_Overlay = false;

  mutable UIFrame m_Frame;
  mutable uint64_t m_FrameClock = 0;  // Transform::Clock() when m_Frame was worked out; 0: never
  mutable unsigned m_FrameScreen = 0;
  mutable unsigned m_FrameGeneration = 0;
  static inline unsigned s_Generation = 0;
};

}  // namespace engine
