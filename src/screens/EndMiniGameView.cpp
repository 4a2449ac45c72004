/*
 * Places a cursor along a bar from a ride's progress, then animates the ending. SetPercent places
 * the cursor directly, while the final step and the finish run as routines over several frames.
 * All cursor positions derive from the bar width measured in Awake, so that must run first.
 */
#include "screens/EndMiniGameView.h"

#include "engine/ComponentRegistry.h"
#include "engine/Widget.h"

namespace straddle {

STRADDLE_COMPONENT(EndMiniGameView);

void EndMiniGameView::Describe(Fields& fields) {
  View<EndMiniGameView>::Describe(fields);
  fields.Required("m_BarTr", m_BarTr);
  fields.Required("m_CursorTr", m_CursorTr);
  fields.Field("m_BorderSize", m_BorderSize);
  fields.Field("m_FinalZoneSize", m_FinalZoneSize);
  fields.Field("m_StartY", m_StartY);
  fields.Field("m_FinishY", m_FinishY);
  // The bar slide divides by it.
  fields.Field("m_MoveDuration", m_MoveDuration).Positive();
  fields.Field("m_MoveCurve", m_MoveCurve);
}

void EndMiniGameView::Awake() {
  View<EndMiniGameView>::Awake();
  m_BarSize = m_BarTr->LocalRect().Width();
}

void EndMiniGameView::SetPercent(float percent) {
  // Positions count from the bar's centre. With a bar of 600, a border of 10 and a final zone of
  // 100, the track is 480: 0 lands at -290 and 1 at 190.
  const float track = m_BarSize - 2.0f * m_BorderSize - m_FinalZoneSize;
  // The marker keeps its authored height: it points at the bar from above.
  m_CursorTr->SetAnchoredPosition(
      {m_BorderSize - m_BarSize * 0.5f + track * percent, m_CursorTr->AnchoredPosition().y});
}

void EndMiniGameView::SetFinalStep() { StartRoutine(FinalStepCoroutine()); }

void EndMiniGameView::OnFinishMiniGame() { StartRoutine(FinishCoroutine()); }

Routine EndMiniGameView::FinalStepCoroutine() {
  // The start is read once, so a SetPercent during the slide is overwritten on the next frame.
  const float from = m_CursorTr->AnchoredPosition().x;
  // With the same numbers this is 300 - 50 - 10 = 240.
  const float to = m_BarSize * 0.5f - m_FinalZoneSize * 0.5f - m_BorderSize;
  float t = 0.0f;
  do {
    t += c_FinalStepSpeed * Time::DeltaTime();
    m_CursorTr->SetAnchoredPosition({Mathf::Lerp(from, to, t), m_CursorTr->AnchoredPosition().y});
    co_await NextFrame{};
  } while (t < 1.0f);
}

Routine EndMiniGameView::FinishCoroutine() {
  float t = 0.0f;
  do {
    t += Time::DeltaTime() / m_MoveDuration;
    const float x = m_BarTr->AnchoredPosition().x;
    m_BarTr->SetAnchoredPosition({x, Mathf::Lerp(m_StartY, m_FinishY, m_MoveCurve.Evaluate(t))});
    co_await NextFrame{};
  } while (t < 1.0f);
  // Whatever the curve ends on, the bar comes to rest exactly.
  m_BarTr->SetAnchoredPosition({m_BarTr->AnchoredPosition().x, m_FinishY});
}

}  // namespace straddle
