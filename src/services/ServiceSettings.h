#pragma once
// ServiceSettings: the publisher layer's values that belong to the install,
// not to the program: the mediation account key, the privacy-policy address,
// the analytics base address and the test-ad settings of development runs.
//
//   Load()    the settings file, then the environment over it:
//               <config>/straddle/services.json, where <config> is
//               $XDG_CONFIG_HOME or else $HOME/.config:
//               { "sdk_key": "...", "data_privacy_url": "https://...",
//                 "api_base_url": "https://.../api/v",  (none: nothing is sent)
//                 "test_ads": { "fillRate": 1.0, ... } }
//               STRADDLE_SDK_KEY, STRADDLE_DATA_PRIVACY_URL,
//               STRADDLE_API_BASE_URL replace the file's values.
//
// The account key is a credential: it is never logged; Describe() says only
// whether one is set and whether it has the expected form.

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace straddle {

struct ServiceSettings {
  static constexpr const char* c_FileName = "services.json";
  static constexpr const char* c_SdkKeyVariable = "STRADDLE_SDK_KEY";
  static constexpr const char* c_PrivacyUrlVariable = "STRADDLE_DATA_PRIVACY_URL";
  static constexpr const char* c_ApiBaseVariable = "STRADDLE_API_BASE_URL";
  static constexpr size_t c_SdkKeyLength = 86;

  std::string sdkKey;
  std::string dataPrivacyUrl;
  std::string apiBaseUrl;  // empty: reports are kept, not sent
  nlohmann::json testAds = nlohmann::json::object();

  static ServiceSettings Load();
  // Empty when neither $XDG_CONFIG_HOME nor $HOME is set.
  static std::filesystem::path SettingsFile();

  // 86 letters, digits, '-' or '_'.
  static bool IsValidSdkKey(std::string_view key);
  // For log lines: "not set", "set" or "malformed", never the key itself.
  static const char* DescribeSdkKey(std::string_view key);
};

}  // namespace straddle
