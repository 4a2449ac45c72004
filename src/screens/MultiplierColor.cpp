/*
 * Fades the image on the same object between two colours. Both setters go through FadeTo, which
 * keeps at most one fade running.
 */
#include "screens/MultiplierColor.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Time.h"

namespace straddle {

STRADDLE_COMPONENT(MultiplierColor);

void MultiplierColor::Describe(Fields& _Fields) {
  _Fields.Field("m_NormalColor", m_NormalColor);
  _Fields.Field("m_HighlightColor", m_HighlightColor);
}

void MultiplierColor::Awake() { m_SR = GetComponent<Image>(); }

void MultiplierColor::SetNormal() { FadeTo(m_NormalColor); }

void MultiplierColor::SetHighlight() { FadeTo(m_HighlightColor); }

void MultiplierColor::FadeTo(Color _Target) {
  StopRoutine(m_Coroutine);
  m_Coroutine = StartRoutine(FadeCoroutine(_Target, c_FadeDuration));
}

Routine MultiplierColor::FadeCoroutine(Color _Target, float _Duration) {
  // Starting from the colour on screen avoids a jump when a fade is cut short.
  const Color base = m_SR->GetColor();
  float t = 0.0f;
  while (t < _Duration) {
    m_SR->SetColor(Lerp(base, _Target, t / _Duration));
    co_await NextFrame{};
    t += Time::DeltaTime();
  }
  // The loop stops short of the full blend, so the target is set exactly here.
  m_SR->SetColor(_Target);
}

}  // namespace straddle
