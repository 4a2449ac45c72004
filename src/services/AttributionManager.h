#pragma once
// AttributionManager: the attribution SDK as this build has it. It records
// the events sent to it (the once-per-install milestones of QLDataManager)
// and, once initialised, holds the install's attribution record, which the
// session report copies under "tenjin".

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "framework/Straddle.h"

namespace straddle {

struct AttributionData {
  bool is_init = false;
  std::string advertising_id;
  std::string ad_network;
  std::string campaign_id;
  std::string campaign_name;
  std::string site_id;
  std::string referrer;
  std::string deferred_deeplink_url;
  bool clicked_tenjin_link = false;
  bool is_first_session = false;

  nlohmann::ordered_json ToJson() const;
};

class AttributionManager : public Component {
public:
  static constexpr const char* c_PlatformName = "TestAttribution";
  static constexpr const char* c_OrganicNetwork = "organic";

  void Awake() override;
  void OnDestroy() override;

  // Called when the mediation SDK is ready; a second call changes nothing.
  void Init();
  bool IsInit() const { return m_Data.has_value(); }
  void SendEvent(const std::string& eventName);

  const std::vector<std::string>& SentEvents() const { return m_SentEvents; }
  // nullptr until Init.
  const AttributionData* GetAttributionData() const { return m_Data ? &*m_Data : nullptr; }

private:
  std::optional<AttributionData> m_Data;
  std::vector<std::string> m_SentEvents;
};

}  // namespace straddle
