#pragma once
// QLManager: the publisher root. One per app run, created from the asset
// "Services/QLManager" by QLBootstrapper and kept across scene loads. It holds
// the configuration and the layer's managers, which are components of the
// same object and register themselves on it as they are created, so the
// asset lists QLManager first and QLDataManager second (the others read the
// device key it makes).
//
// Game code reaches it as QLManager::instance (null when there is no root,
// as in test scenes: no root means no ads) and tells it when a game starts
// and ends; a second start without an end, or an end without a start, is
// ignored.

#include "engine/Component.h"
#include "framework/Straddle.h"
#include "services/AnalyticsSdk.h"
#include "services/QLConfig.h"
#include "services/ServiceSettings.h"

namespace straddle {

class AdsManager;
class AnalyticsManager;
class AttributionManager;
class NoInternetManager;
class QLDataManager;
class RequestManager;

class QLManager : public Component {
public:
  static inline QLManager* instance = nullptr;

  void Describe(Fields& fields) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void OnGameStarted(int level);
  void OnGameFinished(bool levelComplete, float score);

  AnalyticsSdk& GetAnalyticsSdk() { return m_AnalyticsSdk; }
  const ServiceSettings& Settings() const { return m_Settings; }

  QLConfig qlConfig;
  AdsManager* adsManager = nullptr;
  QLDataManager* dataManager = nullptr;
  AnalyticsManager* analyticsManager = nullptr;
  AttributionManager* attributionManager = nullptr;
  RequestManager* requestManager = nullptr;
  NoInternetManager* noInternetManager = nullptr;
  bool HasGameStarted = false;

private:
  ServiceSettings m_Settings;
  AnalyticsSdk m_AnalyticsSdk;
};

}  // namespace straddle
