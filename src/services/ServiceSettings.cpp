/*
 * Builds the install's settings in layers: the defaults, then the JSON file, then the environment.
 * Each layer writes only the values it has, so a missing one leaves the earlier layer's value
 * standing. Load does not check the account key; the two key functions are for callers to use on
 * the result.
 */
#include "services/ServiceSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

#include "engine/Log.h"

namespace straddle {
namespace {

constexpr const char* c_LogTag = "[Gearloft - Settings] ";

// An unset variable and one set to nothing both come back empty, which ReadEnvironment takes as
// not given. The environment can therefore replace a file value but not blank it.
std::string Variable(const char* _Name) {
  const char* value = std::getenv(_Name);
  return value ? std::string(value) : std::string();
}

// A missing key or a value of another type leaves _Out as it was; an empty string in the file does
// overwrite it.
void ReadString(const nlohmann::json& _File, const char* _Key, std::string& _Out) {
  if (auto it = _File.find(_Key); it != _File.end() && it->is_string()) _Out = it->get<std::string>();
}

void ReadFile(const std::filesystem::path& _Path, ServiceSettings& _Out) {
  std::error_code error;
  // With the error_code overload a failed check counts as no file instead of throwing. Having no
  // file is normal, so nothing is logged.
  if (_Path.empty() || !std::filesystem::is_regular_file(_Path, error)) return;
  std::ifstream in(_Path);
  // The file's text is never echoed: it holds the account key.
  nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
  // Parsing runs with exceptions off, so bad syntax arrives as a discarded value. An array such as
  // [] parses but is turned away too.
  if (file.is_discarded() || !file.is_object()) {
    engine::Log::Warning(std::string(c_LogTag) + _Path.string() + " is not a JSON object; it is ignored");
    return;
  }
  ReadString(file, "sdk_key", _Out.sdkKey);
  ReadString(file, "data_privacy_url", _Out.dataPrivacyUrl);
  ReadString(file, "api_base_url", _Out.apiBaseUrl);
  if (auto it = file.find("test_ads"); it != file.end() && it->is_object()) _Out.testAds = *it;
}

void ReadEnvironment(ServiceSettings& _Out) {
  if (std::string v = Variable(ServiceSettings::c_SdkKeyVariable); !v.empty()) _Out.sdkKey = v;
  if (std::string v = Variable(ServiceSettings::c_PrivacyUrlVariable); !v.empty()) _Out.dataPrivacyUrl = v;
  if (std::string v = Variable(ServiceSettings::c_ApiBaseVariable); !v.empty()) _Out.apiBaseUrl = v;
}

}  // namespace

std::filesystem::path ServiceSettings::SettingsFile() {
  std::filesystem::path root;
  if (std::string xdg = Variable("XDG_CONFIG_HOME"); !xdg.empty())
    root = xdg;
  else if (std::string home = Variable("HOME"); !home.empty())
    root = std::filesystem::path(home) / ".config";
  else
    return {};
  return root / "straddle" / c_FileName;
}

ServiceSettings ServiceSettings::Load() {
  ServiceSettings settings;
  ReadFile(SettingsFile(), settings);
  // Must come after ReadFile: the later writer wins.
  ReadEnvironment(settings);
  return settings;
}

bool ServiceSettings::IsValidSdkKey(std::string_view _Key) {
  return _Key.size() == c_SdkKeyLength && std::all_of(_Key.begin(), _Key.end(), [](char _C) {
           // The cast is needed because isalnum is undefined for negative char values.
           return std::isalnum(static_cast<unsigned char>(_C)) || _C == '-' || _C == '_';
         });
}

const char* ServiceSettings::DescribeSdkKey(std::string_view _Key) {
  // Tested first, since an empty key would otherwise count as malformed.
  if (_Key.empty()) return "not set";
  return IsValidSdkKey(_Key) ? "set" : "malformed";
}

}  // namespace straddle
