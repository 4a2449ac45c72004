#include "screens/TutoLevelView.h"

#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/Text.h"
#include "engine/Transform.h"

namespace straddle {

STRADDLE_COMPONENT(TutoLevelView);

void TutoLevelView::Describe(Fields& fields) {
  View<TutoLevelView>::Describe(fields);
  fields.Required("m_CountText", m_CountText);
  fields.Field("m_ScaleDuration", m_ScaleDuration);
  fields.Field("m_ScaleFactor", m_ScaleFactor);
  fields.Field("m_ScaleCurve", m_ScaleCurve);
}

void TutoLevelView::SetCount(int count, int totalCount, bool scale) {
  m_CountText->SetText(std::to_string(count) + "/" + std::to_string(totalCount));
  if (!scale) return;
  StopAllRoutines();
  StartRoutine(ScaleCoroutine());
}

// One pulse; it ends at exactly the normal size.
Routine TutoLevelView::ScaleCoroutine() {
  Transform& text = m_CountText->GetTransform();
  float t = 0.0f;
  do {
    t += Time::DeltaTime() / m_ScaleDuration;
    text.SetLocalScale(Vector3(Mathf::Lerp(1.0f, m_ScaleFactor, m_ScaleCurve.Evaluate(t))));
    co_await NextFrame{};
  } while (t < 1.0f);
  text.SetLocalScale(Vector3(1.0f));
}

}  // namespace straddle
