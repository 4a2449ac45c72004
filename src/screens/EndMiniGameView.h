#pragma once
// EndMiniGameView: the end ride's progress bar. A cursor slides along the
// bar as the player rides; the right end of the bar is the final zone, which
// only a ride to the end reaches.
//
//   SetPercent(p)        0: the bar's left end inside the border; 1: the
//                        start of the final zone
//   SetFinalStep()       slides the cursor into the middle of the final zone
//                        (half a second)
//   OnFinishMiniGame()   slides the bar from m_StartY to m_FinishY
//
// Hidden until the end ride's landing; shown and hidden with the fades of
// every screen.

#include "elements/IEndMiniGameDisplay.h"
#include "engine/Curve.h"
#include "engine/Routine.h"
#include "framework/View.h"

namespace engine {
class Widget;
}

namespace straddle {

class EndMiniGameView : public View<EndMiniGameView>, public IEndMiniGameDisplay {
public:
  // The final-zone slide advances this share of its way per second of game
  // time.
  static constexpr float c_FinalStepSpeed = 2.0f;

  void Describe(Fields& fields) override;
  void Awake() override;

  void ShowProgress() override { Show(); }
  void SetPercent(float percent) override;
  void SetFinalStep() override;
  void OnFinishMiniGame() override;

  // --- Authored ---
  Widget* m_BarTr = nullptr;
  Widget* m_CursorTr = nullptr;  // a child of the bar; its anchored x is the progress
  float m_BorderSize = 0.0f;
  float m_FinalZoneSize = 0.0f;
  float m_StartY = 0.0f;
  float m_FinishY = 0.0f;
  float m_MoveDuration = 0.5f;  // seconds
  AnimationCurve m_MoveCurve;

  // --- Measured at creation ---
  float m_BarSize = 0.0f;

private:
  Routine FinalStepCoroutine();
  Routine FinishCoroutine();
};

}  // namespace straddle
