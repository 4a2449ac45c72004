/*
 * Builds the install's settings in layers: the defaults, then the JSON file, then the environment
 * variables. A layer replaces just the values it holds, and a field of the wrong kind is skipped
 * with a warning while the rest of the file still counts.
 */
#include "services/ServiceSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

#include "engine/Assets.h"
#include "engine/Log.h"

namespace straddle {
namespace {

constexpr const char* c_LogTag = "[Gearloft - Settings] ";

// An unset variable and one set to empty text look the same to the callers, so an empty variable
// cannot blank out a value from the file.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// A value of the wrong kind is said (never the value: the file holds the account key) and skipped.
void ReadString(const std::filesystem::path& path, const nlohmann::json& file, const char* key, std::string& out) {
  auto it = file.find(key);
  // A missing key leaves out as it was, which keeps the default.
  if (it == file.end()) return;
  if (it->is_string()) {
    out = it->get<std::string>();
    return;
  }
  engine::Log::Warning(std::string(c_LogTag) + path.string() + ": field '" + key +
                       "': expected a string; it is ignored");
}

void ReadFile(const std::filesystem::path& path, ServiceSettings& out) {
  std::error_code error;
  // Having no settings file is a normal case and gives no warning. The error_code overload reports
  // a failed lookup as false instead of throwing.
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) return;
  std::ifstream in(path);
  // The file's text is never echoed: it holds the account key.
  std::string why;
  std::optional<nlohmann::json> file = engine::Assets::ParseJson(in, why);
  // The test for a parsed value must come first, since the second half dereferences it.
  if (!file || !file->is_object()) {
    engine::Log::Warning(std::string(c_LogTag) + path.string() + " is not a JSON object; it is ignored");
    return;
  }
  ReadString(path, *file, "sdk_key", out.sdkKey);
  ReadString(path, *file, "data_privacy_url", out.dataPrivacyUrl);
  ReadString(path, *file, "api_base_url", out.apiBaseUrl);
  if (auto it = file->find("test_ads"); it != file->end()) {
    if (it->is_object()) {
      // The object replaces testAds as a whole; its fields are not merged or checked here.
      out.testAds = *it;
    } else {
      engine::Log::Warning(std::string(c_LogTag) + path.string() +
                           ": field 'test_ads': expected an object; it is ignored");
    }
  }
}

void ReadEnvironment(ServiceSettings& out) {
  if (std::string v = Variable(ServiceSettings::c_SdkKeyVariable); !v.empty()) out.sdkKey = v;
  if (std::string v = Variable(ServiceSettings::c_PrivacyUrlVariable); !v.empty()) out.dataPrivacyUrl = v;
  if (std::string v = Variable(ServiceSettings::c_ApiBaseVariable); !v.empty()) out.apiBaseUrl = v;
}

}  // namespace

// With XDG_CONFIG_HOME set to /cfg the result is /cfg/straddle/services.json. With only HOME set
// to /home/u it is /home/u/.config/straddle/services.json. The empty path of the last case makes
// ReadFile return at once.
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
  // The file is read before the environment because the later reader overwrites the earlier one.
  ReadFile(SettingsFile(), settings);
  ReadEnvironment(settings);
  return settings;
}

bool ServiceSettings::IsValidSdkKey(std::string_view key) {
  return key.size() == c_SdkKeyLength && std::all_of(key.begin(), key.end(), [](char c) {
           // isalnum is undefined for negative values, which a plain char can hold for bytes above
           // 127, hence the cast.
           return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
         });
}

// The result is a string literal, so callers may keep the pointer.
const char* ServiceSettings::DescribeSdkKey(std::string_view key) {
  if (key.empty()) return "not set";
  return IsValidSdkKey(key) ? "set" : "malformed";
}

}  // namespace straddle
