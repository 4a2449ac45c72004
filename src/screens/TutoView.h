#pragma once
// TutoView: the tap-to-play screen of the menu. While it is shown a hand
// sweeps left and right across its panel; the panel's play button starts the
// level.

#include "engine/Curve.h"
#include "engine/Routine.h"
#include "framework/View.h"

namespace engine {
class Button;
class Widget;
}  // namespace engine

namespace straddle {

class TutoView : public View<TutoView> {
public:
  // --- Authored ---
  Widget* m_Container = nullptr;  // the panel the hand sweeps across
  Widget* m_Cursor = nullptr;     // the hand
  Button* m_PlayButton = nullptr;
  float m_AnimDuration = 1.0f;  // seconds per sweep
  AnimationCurve m_AnimCurve;   // easing over a sweep's normalised time

  void Describe(Fields& fields) override;
  void Awake() override;
  void OnDestroy() override;

  void Show() override;
  // Stops the hand where it is.
  void Hide() override;
  void OnPlayButton();

  Routine AnimateHand();
};

}  // namespace straddle
