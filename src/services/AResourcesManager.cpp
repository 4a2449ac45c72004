/*
 * Runs the deferred unload of unused assets and turns a text asset into parsed JSON. A request
 * only raises _needUnload, which the next Update clears before unloading once; a missing,
 * unreadable or malformed text asset ends as nullopt.
 */
#include "services/AResourcesManager.h"

#include "engine/Log.h"
#include "services/QLManager.h"

namespace straddle {

void AResourcesManager::Update() {
  if (!_needUnload) return;
  _needUnload = false;
  Assets::Current().UnloadUnused();
}

void AResourcesManager::DebugLog(std::string_view _Message) const {
  if (QLManager::instance && QLManager::instance->qlConfig.IsLogActive(QLConfig::c_LogResources))
    Log::Info(std::string(c_LogTag) + std::string(_Message));
}

std::optional<nlohmann::json> AResourcesManager::ReadJsonText(const std::string& _File) const {
  Assets& assets = Assets::Current();
  const bool found = assets.Exists(_File, "") || assets.Exists(_File, ".txt") || assets.Exists(_File, ".json");
  if (!found) {
    Log::Warning(std::string(c_LogTag) + "[JSON]: " + _File + " not found !");
    return std::nullopt;
  }
  std::optional<std::string> text = assets.LoadText(_File);
  if (!text) return std::nullopt;
  // The last argument turns parser exceptions off, so bad syntax comes back as a discarded value,
  // which is tested below.
  nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded()) {
    Log::Warning(std::string(c_LogTag) + "[JSON]: " + _File + " is not valid JSON");
    return std::nullopt;
  }
  return json;
}

}  // namespace straddle
