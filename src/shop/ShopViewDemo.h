#pragma once
// ShopViewDemo: shows the shop screen as its scene starts, so the screen can
// be looked at and tried on its own (Scenes/ShopDemo). No other role.

#include "engine/Component.h"
#include "framework/Straddle.h"

namespace straddle {

class ShopViewDemo : public Component {
public:
  void Start() override;
};

}  // namespace straddle
