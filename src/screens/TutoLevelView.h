#pragma once
// TutoLevelView: the tutorial level's counter, "passed/needed", which pulses
// when the count rises. Until the first SetCount it shows its authored text.
// With it, what a new player needs to read: a hint of what to do, shown
// from the start until the first touch of the play area, and after a miss
// a note of what went wrong, for m_MissSeconds or until the next hit.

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
  GameObject* m_Hint = nullptr;  // optional: what to do
  GameObject* m_Miss = nullptr;  // optional: what a miss means
  float m_MissSeconds = 2.5f;

  // --- Run time ---
  float m_MissHideTime = 0.0f;  // game time

  void Describe(Fields& fields) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void Show() override;

  // scale pulses the text, cancelling a pulse in progress.
  void SetCount(int count, int totalCount, bool scale) override;
  void ShowCount() override { Show(); }
  void HideCount() override { Hide(); }
  void ShowMiss() override;

  Routine ScaleCoroutine();
};

}  // namespace straddle
