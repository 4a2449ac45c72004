#pragma once
// TutoLevelView: the tutorial level's counter, "passed/needed", which pulses
// when the count rises. Until the first SetCount it shows its authored text.

#include "engine/Curve.h"
#include "engine/Routine.h"
#include "framework/View.h"
#include "level/ITutoLevelDisplay.h"

namespace engine {
class Text;
}

namespace straddle {

class TutoLevelView : public View<TutoLevelView>, public ITutoLevelDisplay {
public:
  // --- Authored ---
  Text* m_CountText = nullptr;
  float m_ScaleDuration = 0.3f;  // seconds of a pulse
  float m_ScaleFactor = 1.5f;    // the pulse's scale where the curve reaches 1
  AnimationCurve m_ScaleCurve;   // over the pulse's normalised time, 0 at both ends

  void Describe(Fields& fields) override;

  // scale pulses the text, cancelling a pulse in progress.
  void SetCount(int count, int totalCount, bool scale) override;
  void ShowCount() override { Show(); }
  void HideCount() override { Hide(); }

  Routine ScaleCoroutine();
};

}  // namespace straddle
