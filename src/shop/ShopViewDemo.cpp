/*
 * Opens the shop when the component starts; without a ShopView instance nothing happens.
 */
#include "shop/ShopViewDemo.h"

#include "engine/ComponentRegistry.h"
#include "shop/ShopView.h"

namespace straddle {

STRADDLE_COMPONENT(ShopViewDemo);

void ShopViewDemo::Start() {
  if (ShopView* shop = ShopView::Instance()) shop->Show();
}

}  // namespace straddle
