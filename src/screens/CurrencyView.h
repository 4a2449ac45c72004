#pragma once
// CurrencyView: the always-visible currency counter in the top-right corner.
//
//   SetCurrency(n)   writes the balance; the saved currency is the truth and
//                    the counter follows the economy's onBalanceChanged (and
//                    reads the balance at creation when there is an economy)
//   Bump()           a short swell of the counter, one per landed currency
//                    burst; a new bump restarts the running one from scale 1
//
// Every frame the frame behind the counter is as wide as the coin icon plus
// the number's box plus c_FramePadding, so it grows with the number. The
// number's box is as wide as the text measures in its font; the frame's
// pivot on its right edge makes it grow to the left.

#include "engine/Curve.h"
#include "engine/Routine.h"
#include "framework/View.h"

namespace engine {
class Text;
class Widget;
}  // namespace engine

namespace straddle {

class CurrencyView : public View<CurrencyView> {
public:
  static constexpr float c_BumpDuration = 0.2f;  // seconds
  static constexpr float c_BumpScale = 1.1f;
  static constexpr float c_FramePadding = 100.0f;

  void Describe(Fields& fields) override;
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void SetCurrency(int currency);
  void Bump();

  // --- Authored ---
  Widget* m_CurrencyTr = nullptr;      // the counter's frame
  Widget* m_CurrencyIconTr = nullptr;  // the coin icon
  Widget* m_CurrencyTextTr = nullptr;  // the number's box
  Text* m_CurrencyText = nullptr;
  Transform* m_LayerCurrency = nullptr;  // scaled by the bump
  AnimationCurve m_BumpCurve;            // over the bump's normalised time

  // --- Run time ---
  RoutineHandle m_Coroutine;  // the running bump, if any

private:
  Routine BumpCoroutine();
  void FitFrame();
};

}  // namespace straddle
