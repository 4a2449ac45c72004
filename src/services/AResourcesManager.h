#pragma once
// AResourcesManager: the publisher layer's base for loading authored assets
// by path, with its own log lines ("[Gearloft - Ressource Loader] ", shown
// when the resources log flag of the configuration is on).
//
//   Load<T>(path)                  one data asset, nullptr when absent
//   LoadIterator<T>(path, start)   path + start, path + start+1, ... up to the
//                                  first one missing
//   LoadDictionary<T>(folder)      every T of a folder by asset name
//   LoadJson<T>(file)              a text asset read as a T (a struct with
//                                  Describe, or any type JSON converts to)
//   UnloadUnusedAssets()           on the next update, once however many asked

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Fields.h"
#include "framework/SingletonMB.h"
#include "framework/Straddle.h"

namespace straddle {

class AResourcesManager : public Component {
public:
  static constexpr const char* c_LogTag = "[Gearloft - Ressource Loader] ";

  void Update() override;

  template <class T>
  std::shared_ptr<T> Load(const std::string& path) {
    return Assets::Current().Exists(path) ? Assets::Current().LoadData<T>(path) : nullptr;
  }
  template <class T>
  std::vector<std::shared_ptr<T>> LoadIterator(const std::string& path, int startIndex);
  template <class T>
  std::map<std::string, std::shared_ptr<T>> LoadDictionary(const std::string& path);
  template <class T>
  std::optional<T> LoadJson(const std::string& file);

  void UnloadUnusedAssets() { _needUnload = true; }
  void DebugLog(std::string_view message) const;
  void DebugCheckNbResources(const std::string& path, int nb) const {
    (void)path;
    (void)nb;
  }

private:
  template <class T>
  void LogCount(const std::string& path, size_t count) const {
    DebugLog("[" + path + "] : " + std::to_string(count) + " " + DemangledName(typeid(T)) + " load !");
  }
  // The text of a text asset, or nullopt (logged) when there is none.
  std::optional<nlohmann::json> ReadJsonText(const std::string& file) const;

  bool _needUnload = false;
};

template <class T>
std::vector<std::shared_ptr<T>> AResourcesManager::LoadIterator(const std::string& path, int startIndex) {
  std::vector<std::shared_ptr<T>> found;
  for (int i = startIndex;; ++i) {
    std::shared_ptr<T> asset = Load<T>(path + std::to_string(i));
    if (!asset) break;
    found.push_back(std::move(asset));
  }
  LogCount<T>(path, found.size());
  return found;
}

// Two assets of one name cannot share a folder, so no name is ever overwritten.
template <class T>
std::map<std::string, std::shared_ptr<T>> AResourcesManager::LoadDictionary(const std::string& path) {
  std::map<std::string, std::shared_ptr<T>> byName;
  for (auto& asset : Assets::Current().LoadAllData<T>(path)) byName.emplace(asset->AssetName(), asset);
  LogCount<T>(path, byName.size());
  return byName;
}

template <class T>
std::optional<T> AResourcesManager::LoadJson(const std::string& file) {
  std::optional<nlohmann::json> json = ReadJsonText(file);
  if (!json) return std::nullopt;
  T value{};
  try {
    if constexpr (requires(T & t, Fields & f) { t.Describe(f); }) {
      Fields fields(*json, file);
      value.Describe(fields);
      fields.CheckAllUsed();
    } else {
      value = json->get<T>();
    }
  } catch (const std::exception& e) {
    Log::Warning(std::string(c_LogTag) + "[JSON]: " + file + " : " + e.what());
    return std::nullopt;
  }
  return value;
}

}  // namespace straddle
