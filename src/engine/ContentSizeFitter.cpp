/*
 * Sets the widget's size delta so that its size matches the minimum or preferred size
 * LayoutRebuilder reports for its object. Each axis is worked out on its own, and the result is
 * written in a single SetSizeDelta call.
 */
#include "engine/ContentSizeFitter.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Widget.h"

namespace engine {

STRADDLE_COMPONENT(ContentSizeFitter);

void ContentSizeFitter::Describe(Fields& f) {
  f.Field("m_HorizontalFit", m_HorizontalFit);
  f.Field("m_VerticalFit", m_VerticalFit);
  auto check = [&](const char* name, FitMode mode) {
    if (mode < FitMode::UNCONSTRAINED || mode > FitMode::PREFERRED_SIZE)
      f.Fail(f.Where(name), "expected 0 (unconstrained), 1 (minimum) or 2 (preferred)");
  };
  check("m_HorizontalFit", m_HorizontalFit);
  check("m_VerticalFit", m_VerticalFit);
}

void ContentSizeFitter::ApplyLayout() {
  Widget* widget = GetComponent<Widget>();
  if (!widget) return;
  Vector2 sizeDelta = widget->SizeDelta();
  bool changed = false;
  for (int axis = 0; axis < 2; ++axis) {
    const FitMode mode = Fit(axis);
    if (mode == FitMode::UNCONSTRAINED) continue;
    const float size = mode == FitMode::MIN_SIZE ? LayoutRebuilder::MinSize(GetGameObject(), axis)
                                                 : LayoutRebuilder::PreferredSize(GetGameObject(), axis);
    // Stretching anchors take part of the parent's size; the delta adds the rest.
    float anchored = 0.0f;
    if (widget->AnchorMax()[axis] != widget->AnchorMin()[axis]) {
      const Transform* parent = GetTransform().Parent();
      // Without a parent the anchors add nothing, and the delta is the whole size.
      const float parentSize = parent ? Widget::FrameOf(parent->GetGameObject()).rect.Size()[axis] : 0.0f;
      anchored = (widget->AnchorMax()[axis] - widget->AnchorMin()[axis]) * parentSize;
    }
    // Anchors from 0.25 to 0.75 in a parent 400 wide already give 200, so content of 300 needs a
    // delta of 100 and content of 150 a delta of -50.
    const float delta = size - anchored;
    if (delta != sizeDelta[axis]) {
      sizeDelta[axis] = delta;
      changed = true;
    }
  }
  // Once the size fits, later passes write nothing.
  if (changed) widget->SetSizeDelta(sizeDelta);
}

}  // namespace engine
