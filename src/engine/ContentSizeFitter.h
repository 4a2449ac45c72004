#pragma once
// ContentSizeFitter: a widget as large as its content on each axis it fits.
//
//   horizontalFit / verticalFit   0 leaves the axis alone, 1 the content's
//                                 minimum size, 2 its preferred size
//
// The widget keeps its pivot where it is, so the pivot says which way it
// grows: a counter in the top-right corner with its pivot on the right edge
// grows to the left as its number lengthens.
//
// Authored fields: m_HorizontalFit, m_VerticalFit.

#include "engine/LayoutRebuilder.h"

namespace engine {

enum class FitMode { UNCONSTRAINED = 0, MIN_SIZE = 1, PREFERRED_SIZE = 2 };

class ContentSizeFitter : public LayoutController {
public:
  void Describe(Fields& fields) override;
  Pass LayoutPass() const override { return Pass::FIT; }
  void ApplyLayout() override;

  FitMode Fit(int axis) const { return axis == 0 ? m_HorizontalFit : m_VerticalFit; }
  void SetFit(FitMode horizontal, FitMode vertical) {
    m_HorizontalFit = horizontal;
    m_VerticalFit = vertical;
    MarkTransformChanged();
  }

private:
  FitMode m_HorizontalFit = FitMode::UNCONSTRAINED;
  FitMode m_VerticalFit = FitMode::UNCONSTRAINED;
};

}  // namespace engine
