#pragma once
// ScrollView: a horizontal strip of content moved by dragging (the shop's rows).
//
//   viewport         the visible window (default: this object's Widget); give it
//                    a RectMask and a raycast-target Image so empty space drags
//   content          the widget that moves; its anchoredPosition.x changes
//   normalizedPosition  0 shows the content's left edge, 1 its right edge
//   inertia          after release the content keeps moving, slowing by
//                    decelerationRate per second (0.135: to 13.5% in one second),
//                    in unscaled time so it scrolls in a paused game too
//   onValueChanged   normalizedPosition after every change
//
// The content never leaves its bounds: its left edge stays at or left of the
// viewport's, its right edge at or right of the viewport's; content narrower
// than the viewport sits at the left edge.
// A drag starts once the finger has moved UISystem::DragThreshold() pixels
// from where it went down over the scroll view or anything inside it.
//
// Authored fields: m_Viewport, m_Content (object paths), m_Inertia,
// m_DecelerationRate (0..1).

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Widget;

class ScrollView : public Component {
public:
  Event<float> onValueChanged;

  void Describe(Fields& fields) override;

  Widget* Viewport() const;
  void SetViewport(Widget* viewport) { m_Viewport = viewport; }
  Widget* Content() const { return m_Content.Get(); }
  void SetContent(Widget* content) { m_Content = content; }
  bool Inertia() const { return m_Inertia; }
  void SetInertia(bool inertia) { m_Inertia = inertia; }
  float DecelerationRate() const { return m_DecelerationRate; }
  void SetDecelerationRate(float rate) { m_DecelerationRate = Mathf::Clamp01(rate); }

  float NormalizedPosition() const;
  // Clamped to 0..1; stops any movement.
  void SetNormalizedPosition(float position);
  // How far the content can move, in pixels (0 when it fits the viewport).
  float ScrollableWidth() const;
  // Scroll speed in pixels per second, positive towards the content's right edge.
  float Velocity() const { return m_Velocity; }
  void StopMovement() { m_Velocity = 0.0f; }
  bool IsDragging() const { return m_Dragging; }

  // --- Drag events (called by the UI system), screen pixels ---
  void BeginDrag(Vector2 pressPosition);
  void Drag(Vector2 position);
  void EndDrag();

protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

private:
  struct Span {
    float offset = 0.0f;         // pixels the content's left edge lies left of the viewport's
    float scrollable = 0.0f;     // the largest offset
    float pixelsPerUnit = 1.0f;  // of the content's parent, along x
  };
  bool Measure(Span& span) const;
  // Moves the content to an offset, clamped; false when the clamp cut it.
  bool SetOffset(float offset);
  void NotifyIfChanged();

  Ref<Widget> m_Viewport;
  Ref<Widget> m_Content;
  bool m_Inertia = true;
  float m_DecelerationRate = 0.135f;

  bool m_Dragging = false;
  float m_DragStartPointer = 0.0f;
  float m_DragStartOffset = 0.0f;
  float m_Velocity = 0.0f;
  float m_LastNotified = -1.0f;  // what listeners last heard; -1 before Start
};

}  // namespace engine
