#pragma once
// NoInternetManager: the connectivity service's place in the publisher root.
// This build does not watch the network: reports that cannot be sent wait in
// the SessionReportQueue instead.

#include "engine/Component.h"
#include "framework/Straddle.h"

namespace straddle {

class NoInternetManager : public Component {
public:
  void Awake() override;
  void OnDestroy() override;
  void CheckInternet() {}
};

}  // namespace straddle
