/*
 * Holds the parts of asset loading that need no template: the deferred unload, the log filter and
 * the reading of JSON text.
 */
#include "services/AResourcesManager.h"

#include "engine/Log.h"
#include "services/QLManager.h"

namespace straddle {

void AResourcesManager::Update() {
  if (!_needUnload) return;
  // Cleared before the unload, so a request raised during it is kept for the next update.
  _needUnload = false;
  Assets::Current().UnloadUnused();
}

void AResourcesManager::DebugLog(std::string_view message) const {
  if (QLManager::instance && QLManager::instance->qlConfig.IsLogActive(QLConfig::c_LogResources))
    Log::Info(std::string(c_LogTag) + std::string(message));
}

std::optional<nlohmann::json> AResourcesManager::ReadJsonText(const std::string& file) const {
  Assets& assets = Assets::Current();
  // The bare name or either ending will do.
  const bool found = assets.Exists(file, "") || assets.Exists(file, ".txt") || assets.Exists(file, ".json");
  if (!found) {
    Log::Warning(std::string(c_LogTag) + "[JSON]: " + file + " not found !");
    return std::nullopt;
  }
  std::optional<std::string> text = assets.LoadText(file);
  if (!text) return std::nullopt;
  std::string error;
  std::optional<nlohmann::json> json = Assets::ParseJson(*text, error);
  // LoadJson passes the empty result on without logging again.
  if (!json) Log::Warning(std::string(c_LogTag) + "[JSON]: " + file + " " + error);
  return json;
}

}  // namespace straddle
