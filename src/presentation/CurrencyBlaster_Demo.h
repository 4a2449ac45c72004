#pragma once
// CurrencyBlaster_Demo: a development aid. Space plays a burst of
// c_DemoCoins coins with no end step.

#include "engine/Component.h"
#include "framework/Straddle.h"

namespace straddle {

class CurrencyBlaster;

class CurrencyBlaster_Demo : public Component {
public:
  static constexpr int c_DemoCoins = 20;

  void Describe(Fields& fields) override;
  void Update() override;

  CurrencyBlaster* m_CurrencyBlaster = nullptr;
};

}  // namespace straddle
