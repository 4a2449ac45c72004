/*
 * Turns the report records into JSON, from AppData down through its session to the games,
 * purchases and ads. The ordered JSON type keeps keys as inserted, so the sequence of assignments
 * in each ToJson is the sequence in the report. Every float goes through FloatJson to keep its
 * digits short.
 */
#include "services/AppData.h"

#include <charconv>
#include <cstdlib>

#include "engine/FloatText.h"

namespace straddle {
namespace {

template <class T>
OrderedJson ListJson(const std::vector<T>& items) {
  // Starts as an explicit array so that an empty list is written as [] and not as null.
  OrderedJson list = OrderedJson::array();
  for (const T& item : items) list.push_back(item.ToJson());
  return list;
}

OrderedJson OptionalString(const std::optional<std::string>& text) {
  return text ? OrderedJson(*text) : OrderedJson(nullptr);
}

}  // namespace

// Goes through text because a JSON number here is a double: 0.1f widened directly would print as
// 0.10000000149011612, while its shortest text "0.1" parsed as a double prints as 0.1.
OrderedJson FloatJson(float value) {
  char text[32];
  auto [end, error] = engine::FloatToChars(text, text + sizeof(text), value);
  // If the conversion fails the plain widened value is used: the same number, only with more
  // digits.
  if (error != std::errc()) return static_cast<double>(value);
  *end = '\0';
  return std::strtod(text, nullptr);
}

OrderedJson AdData::ToJson() const {
  // A braced list of pairs that each begin with a string becomes a JSON object, not an array of
  // arrays.
  return {{"revenue", FloatJson(revenue)}, {"country_code", country_code},           {"network_name", network_name},
          {"ad_unit_id", ad_unit_id},      {"network_placement", network_placement}, {"placement", placement},
          {"creative_id", creative_id}};
}

OrderedJson InAppData::ToJson() const {
  return {{"id", id}, {"price", FloatJson(price)}, {"iso_country_code", iso_country_code}};
}

OrderedJson GameData::ToJson() const {
  return {{"level", level}, {"score", FloatJson(score)}, {"status", OptionalString(status)}, {"playtime", playtime}};
}

int SessionData::EventCount(const std::string& keyIn) const {
  for (const auto& [name, count] : events)
    if (name == keyIn) return count;
  return 0;
}

OrderedJson SessionData::ToJson() const {
  OrderedJson j;
  j["key"] = key;
  j["is_first"] = is_first;
  j["is_consent_flow_shown"] = is_consent_flow_shown;
  j["consent_flow_status"] = consent_flow_status;
  j["nb_start"] = nb_start;
  j["nb_win"] = nb_win;
  j["nb_lose"] = nb_lose;
  j["playtime"] = playtime;
  j["time_load"] = time_load;
  j["time_no_ads"] = time_no_ads;
  j["time_ads"] = time_ads;
  j["fps"] = fps;
  j["fps_no_ads"] = fps_no_ads;
  j["fps_ads"] = fps_ads;
  j["app_tracking_status"] = app_tracking_status;
  j["push_notif_status"] = OptionalString(push_notif_status);
  j["tenjin"] = tenjin ? tenjin->ToJson() : OrderedJson(nullptr);
  j["bundleID"] = bundleID;
  j["mmp"] = mmp;
  j["mediation"] = mediation;
  j["installerName"] = installerName;
  // An explicit object, so a session without events writes {} and not null. Names become keys, so
  // a repeated name would keep only its last count; AddEvent merges repeats beforehand.
  OrderedJson eventCounts = OrderedJson::object();
  for (const auto& [name, count] : events) eventCounts[name] = count;
  j["events"] = eventCounts;
  OrderedJson gameList = OrderedJson::array();
  for (const auto& game : games) gameList.push_back(game->ToJson());
  j["games"] = gameList;
  j["inApps"] = ListJson(inApps);
  j["ads_interstitial"] = ListJson(ads_interstitial);
  j["ads_rewarded"] = ListJson(ads_rewarded);
  j["ads_banner"] = ListJson(ads_banner);
  return j;
}

OrderedJson AppData::ToJson() const {
  OrderedJson j;
  j["device_key"] = device_key;
  j["device_platform"] = device_platform;
  j["device_advertising_id"] = device_advertising_id;
  j["device_model"] = device_model;
  j["device_os_version"] = device_os_version;
  j["device_memory_size"] = device_memory_size;
  j["device_processor_count"] = device_processor_count;
  j["device_processor_frequency"] = device_processor_frequency;
  j["device_processor_type"] = device_processor_type;
  j["game_key"] = game_key;
  j["game_version"] = game_version;
  j["game_ab_testing"] = game_ab_testing;
  j["sdk_version"] = sdk_version;
  // Null between sessions, when SessionEnd has dropped the record but the device part is still
  // held.
  j["session"] = session ? session->ToJson() : OrderedJson(nullptr);
  return j;
}

}  // namespace straddle
