#pragma once
// ShopButtonView: the menu's way into the shop.
//
// From level 2 on the menu shows the shop button, with a pulsing badge while
// a common or rare skin is affordable. The button hides the menu's screens
// and starts the camera's move to the shop, at whose end the phase becomes
// SHOP and the shop screen appears.

#include "engine/Curve.h"
#include "engine/Routine.h"
#include "framework/View.h"

namespace engine {
class Button;
class Widget;
}  // namespace engine

namespace straddle {

class ShopButtonView : public View<ShopButtonView> {
public:
  // The badge's pulse runs this many halves (up or down) per second.
  static constexpr float c_PulseSpeed = 2.0f;

  void Describe(Fields& fields) override;
  void Awake() override;
  void OnDestroy() override;

  // The button (hidden on level 1 for the whole scene) and, when a skin is
  // affordable, the pulsing badge. The screen's own Show stays callable.
  using View<ShopButtonView>::Show;
  void Show(int level);
  void OnShopButton();

  // --- Authored ---
  Widget* m_ShopTr = nullptr;     // the shop button
  Widget* m_ShopNotif = nullptr;  // the badge
  AnimationCurve m_ShopNotifCurve;
  float m_ShopNotifScaleFactor = 1.2f;  // the badge's peak scale

  // --- Run time ---
  int m_Level = 0;

private:
  void ShowBadge(bool show);
  Routine PulseNotif();
  Button* ShopButton() const;
  RoutineHandle m_Pulse;
};

}  // namespace straddle
