#pragma once
// Assets: authored content by path, read from the asset root (assets/).
//
//   Paths are relative and '/'-separated, without the file extension, like
//   "Patterns/Beginner" for assets/Patterns/Beginner.json. A path that is
//   absolute, climbs with "..", or leaves the root through a link is refused.
//
//   LoadJson(path)            one JSON asset (cached)
//   LoadText(path)            a text asset (.txt, or the extension given)
//   ListFolder(folder)        the asset paths of a folder, sorted by name (listed once a run)
//   LoadTemplate(path)        an object template (see Template.h), read once a run
//   LoadScene(path)           a scene file ({"objects": [...]}), kept like a template
//   LoadData<T>(path)         a DataAsset of class T (cached, shared)
//   LoadAllData<T>(folder)    every T of a folder, sorted by name
//   UnloadUnused()            drops cached JSON and data assets nobody holds;
//                             templates and scenes stay for the run
//   ParseJson(text, error)    JSON text of any origin, nested at most c_MaxJsonDepth deep
//
// Failures log one line naming the file (and the field) and return null or
// empty; nothing is thrown to the caller.

#include <filesystem>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/AssetError.h"
#include "engine/DataAsset.h"
#include "engine/Log.h"

namespace engine {

class Fields;
class Template;

class Assets {
public:
  explicit Assets(std::filesystem::path root);
  ~Assets();

  // No authored file comes near this depth; anything deeper is refused before it is walked.
  static constexpr int c_MaxJsonDepth = 128;

  static Assets& Current();
  static bool HasCurrent();

  const std::filesystem::path& Root() const { return m_Root; }
  // The file behind an asset path, or nullopt when the path is not allowed.
  // extension is appended unless the path already ends with it.
  std::optional<std::filesystem::path> Resolve(std::string_view path, std::string_view extension) const;
  bool Exists(std::string_view path, std::string_view extension = ".json") const;

  const nlohmann::json* LoadJson(std::string_view path);
  std::optional<std::string> LoadText(std::string_view path);
  // Kept for the run, like the listing itself.
  const std::vector<std::string>& ListFolder(std::string_view folder, std::string_view extension = ".json") const;

  std::shared_ptr<const Template> LoadTemplate(std::string_view path);
  std::shared_ptr<const Template> LoadScene(std::string_view path);

  template <class T>
  std::shared_ptr<T> LoadData(std::string_view path);
  template <class T>
  std::vector<std::shared_ptr<T>> LoadAllData(std::string_view folder);

  void UnloadUnused();

  // The loaders' side: parse or throw AssetError (used while building objects).
  const nlohmann::json& LoadJsonOrThrow(std::string_view path);
  std::shared_ptr<const Template> LoadTemplateOrThrow(std::string_view path);
  template <class T>
  std::shared_ptr<T> LoadDataOrThrow(std::string_view path);

  // The value, or nullopt with why ("is not valid JSON", "nests deeper than 128 levels").
  static std::optional<nlohmann::json> ParseJson(std::istream& in, std::string& error);
  static std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error);

  // "GameData/Bonuses/Magnet" -> "Magnet"
  static std::string NameOf(std::string_view path);

private:
  void FillData(DataAsset& asset, std::string_view path, const nlohmann::json& json);
  // The file's JSON, read now.
  nlohmann::json ReadJsonOrThrow(std::string_view path) const;
  // The JSON for a new template or scene to keep: a copy of what is already
  // held, else read now and held by nothing else.
  nlohmann::json TakeJsonOrThrow(std::string_view path);
  std::vector<std::string> ListFolderNow(std::string_view folder, std::string_view extension) const;

  std::filesystem::path m_Root;
  std::map<std::string, nlohmann::json, std::less<>> m_Json;
  std::map<std::string, std::shared_ptr<const Template>, std::less<>> m_Templates;
  std::map<std::string, std::shared_ptr<const Template>, std::less<>> m_Scenes;
  std::map<std::string, std::shared_ptr<DataAsset>, std::less<>> m_Data;
  // Folder and extension -> the folder's asset paths, as first listed.
  mutable std::map<std::string, std::vector<std::string>, std::less<>> m_Listings;
};

template <class T>
std::shared_ptr<T> Assets::LoadDataOrThrow(std::string_view path) {
  static_assert(std::is_base_of_v<DataAsset, T>);
  if (auto it = m_Data.find(path); it != m_Data.end()) {
    auto typed = std::dynamic_pointer_cast<T>(it->second);
    if (!typed) throw AssetError(std::string(path), "", "was loaded before as another kind of asset");
    return typed;
  }
  const nlohmann::json& json = LoadJsonOrThrow(path);
  auto asset = std::make_shared<T>();
  // Cached before its fields are read so that assets naming each other resolve.
  m_Data[std::string(path)] = asset;
  try {
    FillData(*asset, path, json);
  } catch (...) {
    m_Data.erase(std::string(path));
    throw;
  }
  return asset;
}

template <class T>
std::shared_ptr<T> Assets::LoadData(std::string_view path) {
  try {
    return LoadDataOrThrow<T>(path);
  } catch (const AssetError& e) {
    Log::Error(e.what());
    return nullptr;
  }
}

template <class T>
std::vector<std::shared_ptr<T>> Assets::LoadAllData(std::string_view folder) {
  std::vector<std::shared_ptr<T>> out;
  for (const std::string& path : ListFolder(folder))
    if (auto asset = LoadData<T>(path)) out.push_back(std::move(asset));
  return out;
}

}  // namespace engine
