#pragma once
// AppData: the session report, as the records it is serialised from.
//
//   AppData        the device and the game, filled once per app run
//     SessionData  one application session (start or resume to pause or quit)
//       GameData   one game started in the session
//       AdData     one paid ad impression
//       InAppData  one purchase (this game has none)
//
// ToJson writes every member under its field name, in declaration order:
// the order the publisher's servers read. Absent strings and records are
// null; floats are written with the fewest digits that read back the same.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/AttributionManager.h"

namespace straddle {

using OrderedJson = nlohmann::ordered_json;

struct AdData {
  float revenue = 0.0f;
  std::string country_code;
  std::string network_name;
  std::string ad_unit_id;
  std::string network_placement;
  std::string placement;
  std::string creative_id;

  OrderedJson ToJson() const;
};

struct InAppData {
  std::string id;
  float price = 0.0f;
  std::string iso_country_code;

  OrderedJson ToJson() const;
};

struct GameData {
  int level = 0;
  float score = 0.0f;
  std::optional<std::string> status;  // "WIN", "LOSE"; none while the game runs
  int playtime = 0;                   // milliseconds of game time

  OrderedJson ToJson() const;
};

struct SessionData {
  std::string key;
  bool is_first = false;
  bool is_consent_flow_shown = false;
  int consent_flow_status = 0;
  int nb_start = 0;
  int nb_win = 0;
  int nb_lose = 0;
  int playtime = 0;
  int time_load = 0;
  int time_no_ads = 0;
  int time_ads = 0;
  int fps = 0;
  int fps_no_ads = 0;
  int fps_ads = 0;
  std::string app_tracking_status;
  std::optional<std::string> push_notif_status;
  std::optional<AttributionData> tenjin;
  std::string bundleID;
  std::string mmp;
  std::string mediation;
  std::string installerName;
  std::vector<std::pair<std::string, int>> events;  // in the order they first came
  std::vector<std::shared_ptr<GameData>> games;
  std::vector<InAppData> inApps;
  std::vector<AdData> ads_interstitial;
  std::vector<AdData> ads_rewarded;
  std::vector<AdData> ads_banner;

  // The count of one event, 0 when it never came.
  int EventCount(const std::string& key) const;
  OrderedJson ToJson() const;
};

struct AppData {
  std::string device_key;
  int device_platform = 0;
  std::string device_advertising_id;
  std::string device_model;
  std::string device_os_version;
  int device_memory_size = 0;
  int device_processor_count = 0;
  int device_processor_frequency = 0;
  std::string device_processor_type;
  std::string game_key;
  std::string game_version;
  std::string game_ab_testing;
  std::string sdk_version;
  std::unique_ptr<SessionData> session;

  OrderedJson ToJson() const;
};

// A float as the shortest decimal that reads back as the same float
// (0.00004f is written 4e-05, not 3.999999989900971e-05).
OrderedJson FloatJson(float value);

}  // namespace straddle
