/*
 * Scrolls content sideways by measuring content and viewport afresh in screen pixels and shifting
 * the content's anchored position. Dragging, inertia and SetNormalizedPosition all go through
 * SetOffset, which clamps the move and notifies listeners. Drag also estimates a velocity, which
 * Update carries on with after release; BeginDrag must come first, since Drag ignores moves
 * without it.
 */
#include "engine/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/CanvasGroup.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Widget.h"

namespace engine {

STRADDLE_COMPONENT(ScrollView);

namespace {
// Below this speed (pixels per second) inertia stops.
constexpr float c_RestSpeed = 1.0f;
// How fast the drag velocity follows the finger's latest speed (per second).
constexpr float c_VelocitySmoothing = 10.0f;
constexpr float c_Tolerance = 1e-3f;
}  // namespace

void ScrollView::Describe(Fields& f) {
  f.Field("m_Viewport", m_Viewport);
  f.Field("m_Content", m_Content);
  f.Field("m_Inertia", m_Inertia);
  f.Field("m_DecelerationRate", m_DecelerationRate);
  if (m_DecelerationRate < 0.0f || m_DecelerationRate > 1.0f)
    f.Fail(f.Where("m_DecelerationRate"), "expected a number from 0 (stops at once) to 1 (never slows)");
}

Widget* ScrollView::Viewport() const {
  if (Widget* v = m_Viewport.Get()) return v;
  return GetComponent<Widget>();
}

bool ScrollView::Measure(Span& span) const {
  Widget* content = m_Content.Get();
  Widget* viewport = Viewport();
  if (!content || !viewport) return false;
  // Anchored positions are in the parent's units, so the parent's scale converts pixels; a scale
  // of 0 is refused because SetOffset divides by it.
  const Transform* parent = content->GetTransform().Parent();
  const UIFrame parentFrame = parent ? Widget::FrameOf(parent->GetGameObject()) : UIFrame::FullScreen();
  if (parentFrame.scale.x == 0.0f) return false;
  const Rect c = content->ScreenRect();
  const Rect v = viewport->ScreenRect();
  // With the viewport's left edge at 100 and the content's at 40, the offset is 60; widths of 500
  // and 300 leave 200 to scroll.
  span.offset = v.min.x - c.min.x;
  span.scrollable = std::max(0.0f, c.Width() - v.Width());
  span.pixelsPerUnit = parentFrame.scale.x;
  return true;
}

float ScrollView::ScrollableWidth() const {
  Span s;
  return Measure(s) ? s.scrollable : 0.0f;
}

float ScrollView::NormalizedPosition() const {
  Span s;
  if (!Measure(s) || s.scrollable <= c_Tolerance) return 0.0f;
  return Mathf::Clamp01(s.offset / s.scrollable);
}

void ScrollView::SetNormalizedPosition(float position) {
  Span s;
  if (!Measure(s)) return;
  const float n = std::isnan(position) ? 0.0f : Mathf::Clamp01(position);
  m_Velocity = 0.0f;
  SetOffset(n * s.scrollable);
}

bool ScrollView::SetOffset(float offset) {
  Span s;
  if (!Measure(s)) return true;
  const float clamped = Mathf::Clamp(offset, 0.0f, s.scrollable);
  // Raising the offset moves the content left: going from 60 to 100 gives -40 pixels, or -20 units
  // at a scale of 2.
  const float move = s.offset - clamped;
  if (move != 0.0f) {
    Widget& content = *m_Content;
    content.SetAnchoredPosition(content.AnchoredPosition() + Vector2(move / s.pixelsPerUnit, 0.0f));
  }
  NotifyIfChanged();
  return std::fabs(clamped - offset) <= c_Tolerance;
}

void ScrollView::NotifyIfChanged() {
  const float n = NormalizedPosition();
  // Compares with the last value sent, so tiny rounding differences raise no event.
  if (std::fabs(n - m_LastNotified) <= 1e-6f) return;
  m_LastNotified = n;
  onValueChanged.Invoke(n);
}

void ScrollView::BeginDrag(Vector2 pressPosition) {
  Span s;
  if (!Measure(s)) return;
  m_Dragging = true;
  m_DragStartPointer = pressPosition.x;
  // The offset is taken once and later moves are measured from the press point, so errors don't
  // add up from one Drag to the next.
  m_DragStartOffset = Mathf::Clamp(s.offset, 0.0f, s.scrollable);
  m_Velocity = 0.0f;
}

void ScrollView::Drag(Vector2 position) {
  Span before;
  if (!m_Dragging || !Measure(before)) return;
  // The content follows the finger: moving right shows more of the left.
  SetOffset(m_DragStartOffset - (position.x - m_DragStartPointer));
  // Measured again after the clamp: pushing against an end gives a speed of 0, so no inertia
  // builds up there.
  Span after;
  Measure(after);
  const float dt = Time::UnscaledDeltaTime();
  if (dt > 0.0f) {
    const float speed = (after.offset - before.offset) / dt;
    m_Velocity = Mathf::Lerp(m_Velocity, speed, dt * c_VelocitySmoothing);
  }
}

void ScrollView::EndDrag() {
  m_Dragging = false;
  if (!m_Inertia) m_Velocity = 0.0f;
}

// Listeners hear about changes from here on, not about the starting position.
void ScrollView::Start() { m_LastNotified = NormalizedPosition(); }

void ScrollView::Update() {
  // Fully transparent (a hidden screen), it costs nothing until it shows.
  if (m_Dragging || CanvasGroup::StateOf(GetGameObject()).alpha == 0.0f) return;
  Span s;
  if (!Measure(s)) return;
  if (m_Velocity != 0.0f) {
    const float dt = Time::UnscaledDeltaTime();
    if (!SetOffset(s.offset + m_Velocity * dt)) m_Velocity = 0.0f;  // hit an end
    // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, two steps of
    // half a second slow it as much as one full second.
    m_Velocity *= std::pow(m_DecelerationRate, dt);
    if (std::fabs(m_Velocity) < c_RestSpeed) m_Velocity = 0.0f;
  } else if (s.offset < -c_Tolerance || s.offset > s.scrollable + c_Tolerance) {
    SetOffset(s.offset);  // the content or viewport changed size: back inside
  } else {
    // Catches movement made outside SetOffset, such as other code placing the content.
    NotifyIfChanged();
  }
}

void ScrollView::OnDisable() {
  m_Dragging = false;
  m_Velocity = 0.0f;
}

}  // namespace engine
