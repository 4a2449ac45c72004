#pragma once
// FailureView: after a loss, play the level again (OnContinueButton, after
// an interstitial offer) or skip it by watching a rewarded ad (OnSkip: the
// level counts as passed; the skip credits no currency).

#include "framework/View.h"

namespace engine {
class Button;
}

namespace straddle {

class FailureView : public View<FailureView> {
public:
  void Describe(Fields& fields) override;
  void Awake() override;
  void OnDestroy() override;

  void OnContinueButton();
  void OnSkip();

  // --- Authored: the buttons the handlers are wired to ---
  Button* m_ContinueButton = nullptr;  // restart
  Button* m_SkipButton = nullptr;

private:
  void OnSkipAd(bool watched);
};

}  // namespace straddle
