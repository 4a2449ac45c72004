/*
 * Keeps the currency counter's text, box and frame in step and plays its bump. SetCurrency sizes
 * the number's box from the text, and Update refits the frame around icon and box each frame, so
 * no caller has to ask for a new layout.
 */
#include "screens/CurrencyView.h"

#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Widget.h"

namespace straddle {

STRADDLE_COMPONENT(CurrencyView);

void CurrencyView::Describe(Fields& _Fields) {
  View<CurrencyView>::Describe(_Fields);
  _Fields.Required("m_CurrencyTr", m_CurrencyTr);
  _Fields.Required("m_CurrencyIconTr", m_CurrencyIconTr);
  _Fields.Required("m_CurrencyTextTr", m_CurrencyTextTr);
  _Fields.Required("m_CurrencyText", m_CurrencyText);
  _Fields.Required("m_LayerCurrency", m_LayerCurrency);
  _Fields.Field("m_BumpCurve", m_BumpCurve);
  _Fields.Field("m_CharacterWidth", m_CharacterWidth);
  if (m_CharacterWidth < 0.0f) _Fields.Fail(_Fields.Where("m_CharacterWidth"), "must not be negative");
}

void CurrencyView::SetCurrency(int _Currency) {
  std::string text = std::to_string(_Currency);
  const Vector2 box = m_CurrencyTextTr->SizeDelta();
  // Four characters at 40 units each give a box 160 wide. The length is read here, before the text
  // is moved away below.
  m_CurrencyTextTr->SetSizeDelta({m_CharacterWidth * static_cast<float>(text.size()), box.y});
  m_CurrencyText->SetText(std::move(text));
}

void CurrencyView::Update() {
  View<CurrencyView>::Update();
  FitFrame();
}

void CurrencyView::FitFrame() {
  const float width = m_CurrencyIconTr->LocalRect().Width() + m_CurrencyTextTr->LocalRect().Width() + c_FramePadding;
  m_CurrencyTr->SetSizeDelta({width, m_CurrencyTr->SizeDelta().y});
}

void CurrencyView::Bump() {
  // Two bumps running together would both write the scale, so the old one goes first.
  if (m_Coroutine.IsValid()) StopRoutine(m_Coroutine);
  m_Coroutine = StartRoutine(BumpCoroutine());
}

Routine CurrencyView::BumpCoroutine() {
  float t = 0.0f;
  while (t < c_BumpDuration) {
    m_LayerCurrency->SetLocalScale(Vector3(Mathf::Lerp(1.0f, c_BumpScale, m_BumpCurve.Evaluate(t / c_BumpDuration))));
    t += Time::DeltaTime();
    co_await NextFrame{};
  }
  // The loop ends without drawing its last point, so the scale is put back to exactly 1 here.
  m_LayerCurrency->SetLocalScale(Vector3(1.0f));
  m_Coroutine = {};
}

}  // namespace straddle
