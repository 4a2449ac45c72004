/*
 * Holds one attribution record, built by Init, which GetSession copies into the session report.
 * Awake and OnDestroy tie the component to the root, and sent events are only kept in a list.
 */
#include "services/AttributionManager.h"

#include "engine/ComponentRegistry.h"
#include "services/QLDataManager.h"
#include "services/QLManager.h"

namespace straddle {

STRADDLE_COMPONENT(AttributionManager);

nlohmann::ordered_json AttributionData::ToJson() const {
  return {{"is_init", is_init},
          {"advertising_id", advertising_id},
          {"ad_network", ad_network},
          {"campaign_id", campaign_id},
          {"campaign_name", campaign_name},
          {"site_id", site_id},
          {"referrer", referrer},
          {"deferred_deeplink_url", deferred_deeplink_url},
          {"clicked_tenjin_link", clicked_tenjin_link},
          {"is_first_session", is_first_session}};
}

void AttributionManager::Awake() {
  if (QLManager::instance) QLManager::instance->attributionManager = this;
}

void AttributionManager::OnDestroy() {
  if (QLManager::instance && QLManager::instance->attributionManager == this)
    QLManager::instance->attributionManager = nullptr;
}

// Every install of this build is organic: nothing brought it in.
void AttributionManager::Init() {
  // The first record stays for the life of the component, so the advertising identifier is the one
  // known at this moment.
  if (m_Data) return;
  AttributionData data;
  data.is_init = true;
  data.ad_network = c_OrganicNetwork;
  if (QLManager* root = QLManager::instance; root && root->dataManager) {
    data.advertising_id = root->dataManager->GetAdvertisingId();
    // A launch count of 0 or 1 both mean the first session. Without a data manager the flag stays
    // false and the identifier empty.
    data.is_first_session = root->dataManager->GetPlayerLaunchCount() <= 1;
  }
  m_Data = data;
}

void AttributionManager::SendEvent(const std::string& eventName) { m_SentEvents.push_back(eventName); }

}  // namespace straddle
