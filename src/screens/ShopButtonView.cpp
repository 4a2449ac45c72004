/*
 * Offers the shop from the menu and draws attention to it with a pulsing badge when ShopView
 * reports a buyable skin. Show(level) decides on the button and the badge; ShowBadge owns the
 * single pulse routine through its handle. A click hides this view and the other menu screens
 * found in the scene, then hands over to the camera.
 */
#include "screens/ShopButtonView.h"

#include "engine/Button.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Widget.h"
#include "presentation/MainCamera.h"
#include "screens/BonusView.h"
#include "screens/MainMenuView.h"
#include "screens/ProgressionView.h"
#include "screens/SettingsView.h"
#include "screens/TutoView.h"
#include "shop/ShopView.h"

namespace straddle {

STRADDLE_COMPONENT(ShopButtonView);

namespace {

template <class T>
void HideScreen() {
  if (T* screen = T::Instance()) screen->Hide();
}

}  // namespace

void ShopButtonView::Describe(Fields& fields) {
  View<ShopButtonView>::Describe(fields);
  fields.Required("m_ShopTr", m_ShopTr);
  fields.Required("m_ShopNotif", m_ShopNotif);
  fields.Field("m_ShopNotifCurve", m_ShopNotifCurve);
  fields.Field("m_ShopNotifScaleFactor", m_ShopNotifScaleFactor);
  // Awake and OnDestroy use the button without a null check, so a widget without one is reported
  // here. ShopButton copes with an unset m_ShopTr, which makes this call possible at any stage.
  if (!ShopButton()) fields.Fail(fields.Where("m_ShopTr"), "the shop button needs a Button");
}

void ShopButtonView::Awake() {
  View<ShopButtonView>::Awake();
  ShopButton()->onClick.Add(this, [this] { OnShopButton(); });
}

void ShopButtonView::OnDestroy() {
  if (engine::IsAlive(m_ShopTr)) ShopButton()->onClick.Remove(this);
}

Button* ShopButtonView::ShopButton() const {
  return m_ShopTr ? m_ShopTr->GetGameObject().GetComponent<Button>() : nullptr;
}

void ShopButtonView::Show(int level) {
  View<ShopButtonView>::Show();
  m_Level = level;
  // The first level is the tutorial: no shop in that scene.
  if (level == 1) m_ShopTr->GetGameObject().SetActive(false);
  // With no ShopView in the scene nothing counts as buyable and the badge stays off.
  const ShopView* shop = ShopView::Instance();
  ShowBadge(shop && shop->IsSkinBuyable());
}

void ShopButtonView::ShowBadge(bool show) {
  m_ShopNotif->GetGameObject().SetActive(show);
  if (!show) {
    StopRoutine(m_Pulse);
    // The cleared handle lets the next ShowBadge(true) start a new pulse, which sets the badge's
    // scale before its first wait.
    m_Pulse = {};
    return;
  }
  // The menu comes back after every visit to the shop; one pulse is enough.
  if (!IsRoutineRunning(m_Pulse)) m_Pulse = StartRoutine(PulseNotif());
}

Routine ShopButtonView::PulseNotif() {
  Transform& badge = m_ShopNotif->GetTransform();
  for (;;) {
    // Half 0 grows from 1 to the peak, half 1 shrinks back, and the curve runs from its start in
    // both. With a peak of 1.2, a curve value of 0.5 gives 1.1 either way. At two halves per
    // second a full pulse takes about a second.
    for (int half = 0; half < 2; ++half) {
      const float from = half == 0 ? 1.0f : m_ShopNotifScaleFactor;
      const float to = half == 0 ? m_ShopNotifScaleFactor : 1.0f;
      float t = 0.0f;
      do {
        t += c_PulseSpeed * Time::DeltaTime();
        badge.SetLocalScale(Vector3(Mathf::Lerp(from, to, m_ShopNotifCurve.Evaluate(t))));
        co_await NextFrame{};
      } while (t < 1.0f);
    }
  }
}

void ShopButtonView::OnShopButton() {
  Hide();
  HideScreen<TutoView>();
  HideScreen<BonusView>();
  HideScreen<MainMenuView>();
  HideScreen<ProgressionView>();
  HideScreen<SettingsView>();
  if (MainCamera* camera = MainCamera::Instance()) camera->MainMenuToShop();
}

}  // namespace straddle
