/*
 * Shows the tutorial's hit counter together with an optional hint and an optional miss note. Show
 * brings up the hint and the first touch reported by InputManager removes it. ShowMiss sets a
 * deadline that Update checks every frame, while a pulsing SetCount removes the note early and
 * restarts the pulse.
 */
#include "screens/TutoLevelView.h"

#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "input/InputManager.h"

namespace straddle {

STRADDLE_COMPONENT(TutoLevelView);

void TutoLevelView::Describe(Fields& fields) {
  View<TutoLevelView>::Describe(fields);
  fields.Required("m_CountText", m_CountText);
  fields.Field("m_ScaleDuration", m_ScaleDuration);
  fields.Field("m_ScaleFactor", m_ScaleFactor);
  fields.Field("m_ScaleCurve", m_ScaleCurve);
  fields.Field("m_Hint", m_Hint);
  fields.Field("m_Miss", m_Miss);
  fields.Field("m_MissSeconds", m_MissSeconds);
}

void TutoLevelView::Awake() {
  View<TutoLevelView>::Awake();
  if (m_Hint) m_Hint->SetActive(false);
  if (m_Miss) m_Miss->SetActive(false);
  // The first touch of the play area starts the first swipe: the hint has done its work.
  if (InputManager* input = InputManager::Instance())
    input->OnTouchDown.Add(this, [this] {
      if (m_Hint) m_Hint->SetActive(false);
    });
}

void TutoLevelView::OnDestroy() {
  // The input manager is looked up again, as it may already be gone when the scene is torn down.
  if (InputManager* input = InputManager::Instance()) input->OnTouchDown.Remove(this);
}

void TutoLevelView::Show() {
  View<TutoLevelView>::Show();
  if (m_Hint) m_Hint->SetActive(true);
}

void TutoLevelView::Update() {
  View<TutoLevelView>::Update();
  if (m_Miss && m_Miss->ActiveSelf() && Time::TimeSinceStart() >= m_MissHideTime) m_Miss->SetActive(false);
}

void TutoLevelView::ShowMiss() {
  if (!m_Miss) return;
  m_Miss->SetActive(true);
  // A further miss while the note is up moves the deadline, so the note stays for the full time
  // after the latest miss.
  m_MissHideTime = Time::TimeSinceStart() + m_MissSeconds;
}

void TutoLevelView::SetCount(int count, int totalCount, bool scale) {
  m_CountText->SetText(std::to_string(count) + "/" + std::to_string(totalCount));
  // A plain refresh of the numbers leaves the miss note and a running pulse alone.
  if (!scale) return;
  if (m_Miss) m_Miss->SetActive(false);
  // Two pulses at once would both write the text's scale.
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
  // The last step can run past t = 1, where the curve need not give 0, so the normal size is set
  // outright.
  text.SetLocalScale(Vector3(1.0f));
}

}  // namespace straddle
