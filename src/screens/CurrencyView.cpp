/*
 * Keeps a coin counter in step with the economy and swells it when coins land. Balance events go
 * through SetCurrency, which sizes the number's box; Update then fits the frame to that box. The
 * swell is a separate routine that touches only the layer's scale.
 */
#include "screens/CurrencyView.h"

#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Widget.h"
#include "presentation/CurrencyBlaster.h"
#include "rewards/IEconomy.h"

namespace straddle {

STRADDLE_COMPONENT(CurrencyView);

void CurrencyView::Describe(Fields& fields) {
  View<CurrencyView>::Describe(fields);
  fields.Required("m_CurrencyTr", m_CurrencyTr);
  fields.Required("m_CurrencyIconTr", m_CurrencyIconTr);
  fields.Required("m_CurrencyTextTr", m_CurrencyTextTr);
  fields.Required("m_CurrencyText", m_CurrencyText);
  fields.Required("m_LayerCurrency", m_LayerCurrency);
  fields.Field("m_BumpCurve", m_BumpCurve);
}

void CurrencyView::Awake() {
  View<CurrencyView>::Awake();
  IEconomy::onBalanceChanged.Add(this, [this](int balance) { SetCurrency(balance); });
  CurrencyBlaster::onCoinsLanded.Add(this, [this] { Bump(); });
  // The economy may have announced the balance before this counter listened.
  if (const IEconomy* economy = IEconomy::Current()) SetCurrency(economy->GetBalance());
}

void CurrencyView::OnDestroy() {
  // The handlers capture this, so they must not outlive the counter.
  IEconomy::onBalanceChanged.Remove(this);
  CurrencyBlaster::onCoinsLanded.Remove(this);
}

void CurrencyView::SetCurrency(int currency) {
  m_CurrencyText->SetText(std::to_string(currency));
  const Vector2 box = m_CurrencyTextTr->SizeDelta();
  m_CurrencyTextTr->SetSizeDelta({m_CurrencyText->PreferredSize().x, box.y});
}

void CurrencyView::Update() {
  View<CurrencyView>::Update();
  FitFrame();
}

void CurrencyView::FitFrame() {
  // An icon 80 wide and a number 120 wide give a frame of 80 + 120 + 100 = 300.
  const float width = m_CurrencyIconTr->LocalRect().Width() + m_CurrencyTextTr->LocalRect().Width() + c_FramePadding;
  m_CurrencyTr->SetSizeDelta({width, m_CurrencyTr->SizeDelta().y});
}

void CurrencyView::Bump() {
  // Two bumps at once would both write the same scale.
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
  // The loop ends without evaluating the curve at 1, so the rest scale is set here.
  m_LayerCurrency->SetLocalScale(Vector3(1.0f));
  // An empty handle tells Bump that nothing is left to stop.
  m_Coroutine = {};
}

}  // namespace straddle
