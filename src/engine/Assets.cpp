/*
 * Turns asset paths into files under one root folder and keeps what it loads in caches keyed by
 * the path as given. Resolve is the gate that the file-reading calls pass through, and it refuses
 * paths before a file is opened. Templates and data assets are built from parsed JSON, which has
 * its own cache underneath. The OrThrow loaders report problems as AssetError, so nested loads can
 * fail as a whole, while the plain versions turn that into a log line and a null result.
 */
#include "engine/Assets.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/Fields.h"
#include "engine/Template.h"

namespace engine {
namespace {
Assets* s_Current = nullptr;

// Judges the text alone, without touching the disk. Colons are refused because they can introduce
// a drive name on Windows, and backslashes because they separate folders there.
bool IsSafeRelative(std::string_view _Path) {
  if (_Path.empty() || _Path.front() == '/' || _Path.find('\\') != std::string_view::npos ||
      _Path.find('\0') != std::string_view::npos || _Path.find(':') != std::string_view::npos)
    return false;
  size_t start = 0;
  while (start <= _Path.size()) {
    size_t end = _Path.find('/', start);
    std::string_view part = _Path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Whole components are compared, so "a/../b" is refused while "a..b" passes.
    if (part == "..") return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

bool EndsWith(std::string_view _Text, std::string_view _End) {
  return _Text.size() >= _End.size() && _Text.substr(_Text.size() - _End.size()) == _End;
}
}  // namespace

Assets::Assets(std::filesystem::path _Root) : m_Root(std::move(_Root)) { s_Current = this; }

Assets::~Assets() {
  // Another instance may have become current since; destroying an older one must not clear it.
  if (s_Current == this) s_Current = nullptr;
}

// Needs a live instance; ask HasCurrent first when there may be none.
Assets& Assets::Current() { return *s_Current; }
bool Assets::HasCurrent() { return s_Current != nullptr; }

std::optional<std::filesystem::path> Assets::Resolve(std::string_view _Path, std::string_view _Extension) const {
  if (!IsSafeRelative(_Path)) return std::nullopt;
  std::string relative(_Path);
  if (!_Extension.empty() && !EndsWith(relative, _Extension)) relative += _Extension;
  std::filesystem::path full = m_Root / relative;
  // A link inside the root must not lead outside it.
  std::error_code ec;
  // The weakly canonical form follows links yet accepts a path whose last parts do not exist, so a
  // missing file still resolves and is reported later by whoever opens it.
  auto root = std::filesystem::weakly_canonical(m_Root, ec);
  auto target = std::filesystem::weakly_canonical(full, ec);
  if (ec) return std::nullopt;
  auto rootText = root.generic_string();
  auto targetText = target.generic_string();
  if (targetText.compare(0, rootText.size(), rootText) != 0) return std::nullopt;
  return full;
}

bool Assets::Exists(std::string_view _Path, std::string_view _Extension) const {
  auto file = Resolve(_Path, _Extension);
  return file && std::filesystem::is_regular_file(*file);
}

std::string Assets::NameOf(std::string_view _Path) {
  size_t slash = _Path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? _Path : _Path.substr(slash + 1);
  size_t dot = name.rfind('.');
  // Only the last extension goes: "Magnet.v2.json" gives "Magnet.v2". A leading dot is kept, so
  // ".hidden" stays whole.
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name);
}

const nlohmann::json& Assets::LoadJsonOrThrow(std::string_view _Path) {
  if (auto it = m_Json.find(_Path); it != m_Json.end()) return it->second;
  std::string label = std::string(_Path) + ".json";
  auto file = Resolve(_Path, ".json");
  if (!file) throw AssetError(label, "", "the path is outside the asset folder");
  std::ifstream in(*file, std::ios::binary);
  if (!in) throw AssetError(label, "", "no such asset");
  // The last argument turns parser exceptions off. Bad JSON comes back as a discarded value and
  // leaves here as an AssetError, the only type LoadJson catches.
  nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded()) throw AssetError(label, "", "is not valid JSON");
  // Map nodes do not move, so the returned reference survives later loads and ends only when
  // UnloadUnused clears the cache.
  return m_Json.emplace(std::string(_Path), std::move(json)).first->second;
}

const nlohmann::json* Assets::LoadJson(std::string_view _Path) {
  try {
    return &LoadJsonOrThrow(_Path);
  } catch (const AssetError& e) {
    Log::Error(e.what());
    return nullptr;
  }
}

std::optional<std::string> Assets::LoadText(std::string_view _Path) {
  // NameOf strips an extension, so a differing length means the path had one: "Notes.txt" compares
  // 5 with 9. Without a slash, rfind gives npos, and adding 1 wraps to 0, which takes the whole
  // path.
  bool hasExtension = Assets::NameOf(_Path).size() != _Path.substr(_Path.rfind('/') + 1).size();
  for (std::string_view ext : hasExtension ? std::vector<std::string_view>{""} : std::vector<std::string_view>{".txt", ".json"}) {
    auto file = Resolve(_Path, ext);
    // A refused path ends the search and is reported like a missing file.
    if (!file) break;
    std::ifstream in(*file, std::ios::binary);
    if (!in) continue;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  Log::Error(std::string(_Path) + ": no such text asset");
  return std::nullopt;
}

std::vector<std::string> Assets::ListFolder(std::string_view _Folder, std::string_view _Extension) const {
  std::vector<std::string> paths;
  auto folder = Resolve(_Folder, "");
  std::error_code ec;
  if (!folder || !std::filesystem::is_directory(*folder, ec)) return paths;
  for (const auto& entry : std::filesystem::directory_iterator(*folder, ec)) {
    if (!entry.is_regular_file()) continue;
    std::string file = entry.path().filename().string();
    if (!EndsWith(file, _Extension)) continue;
    std::string prefix = std::string(_Folder);
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    // The extension is cut off so the result can go straight back to a loader: "Patterns" and
    // "Beginner.json" give "Patterns/Beginner".
    paths.push_back(prefix + file.substr(0, file.size() - _Extension.size()));
  }
  // Directory iteration has no defined order; sorting gives the same list on every platform.
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::shared_ptr<const Template> Assets::LoadTemplateOrThrow(std::string_view _Path) {
  if (auto it = m_Templates.find(_Path); it != m_Templates.end()) return it->second;
  const nlohmann::json& json = LoadJsonOrThrow(_Path);
  auto made = std::make_shared<const Template>(std::string(_Path), json);
  // Stored only after construction succeeds, so a template that throws leaves no entry behind.
  m_Templates[std::string(_Path)] = made;
  return made;
}

std::shared_ptr<const Template> Assets::LoadTemplate(std::string_view _Path) {
  try {
    return LoadTemplateOrThrow(_Path);
  } catch (const AssetError& e) {
    Log::Error(e.what());
    return nullptr;
  }
}

// Path and name are set first so that Describe and OnLoaded can use them. An exception from here
// makes LoadDataOrThrow drop the cache entry it added beforehand.
void Assets::FillData(DataAsset& _Asset, std::string_view _Path, const nlohmann::json& _Json) {
  _Asset.m_AssetPath = std::string(_Path);
  _Asset.m_AssetName = NameOf(_Path);
  if (!_Json.is_object()) throw AssetError(std::string(_Path) + ".json", "", "expected a JSON object");
  Fields fields(_Json, std::string(_Path) + ".json");
  fields.Skip("type");
  _Asset.Describe(fields);
  fields.CheckAllUsed();
  _Asset.OnLoaded();
}

void Assets::UnloadUnused() {
  // A count of 1 means only the cache holds the asset. Data goes before templates, so a template
  // held only by dropped data can go in the same call.
  std::erase_if(m_Data, [](const auto& e) { return e.second.use_count() == 1; });
  std::erase_if(m_Templates, [](const auto& e) { return e.second.use_count() == 1; });
  // Pointers from LoadJson are invalid after this; the next load parses the file again.
  m_Json.clear();
}

}  // namespace engine
