/*
 * Fades the image on its own object between two authored colours. Both setters go through FadeTo,
 * which keeps one fade running at a time.
 */
#include "screens/MultiplierColor.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Time.h"

namespace straddle {

STRADDLE_COMPONENT(MultiplierColor);

void MultiplierColor::Describe(Fields& fields) {
  fields.Field("m_NormalColor", m_NormalColor);
  fields.Field("m_HighlightColor", m_HighlightColor);
}

void MultiplierColor::Awake() { m_SR = GetComponent<Image>(); }

void MultiplierColor::SetNormal() { FadeTo(m_NormalColor); }

void MultiplierColor::SetHighlight() { FadeTo(m_HighlightColor); }

void MultiplierColor::FadeTo(Color target) {
  StopRoutine(m_Coroutine);
  m_Coroutine = StartRoutine(FadeCoroutine(target, c_FadeDuration));
}

Routine MultiplierColor::FadeCoroutine(Color target, float duration) {
  // Reading the current colour lets a fade cut off halfway turn back without a jump.
  const Color base = m_SR->GetColor();
  float t = 0.0f;
  while (t < duration) {
    m_SR->SetColor(Lerp(base, target, t / duration));
    co_await NextFrame{};
    t += Time::DeltaTime();
  }
  // With 0.04 s frames the loop writes shares 0, 0.4 and 0.8, so the target itself is set here.
  m_SR->SetColor(target);
}

}  // namespace straddle
