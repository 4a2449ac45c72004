#include "engine/Assets.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/Fields.h"
#include "engine/Template.h"

namespace engine {
namespace {
Assets* s_Current = nullptr;

bool IsSafeRelative(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos || path.find(':') != std::string_view::npos)
    return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    std::string_view part = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part == "..") return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

// True when path is root or lies below it; both canonical.
bool IsWithin(const std::filesystem::path& path, std::filesystem::path root) {
  if (!root.has_filename() && root.has_relative_path()) root = root.parent_path();  // "a/root/" -> "a/root"
  auto inside = path.begin();
  for (const auto& part : root) {
    if (inside == path.end() || *inside != part) return false;
    ++inside;
  }
  return true;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}
}  // namespace

Assets::Assets(std::filesystem::path root) : m_Root(std::move(root)) { s_Current = this; }

Assets::~Assets() {
  // Another instance may have become current since; destroying an older one must not clear it.
  if (s_Current == this) s_Current = nullptr;
}

// Needs a live instance; ask HasCurrent first when there may be none.
Assets& Assets::Current() { return *s_Current; }
bool Assets::HasCurrent() { return s_Current != nullptr; }

std::optional<std::filesystem::path> Assets::Resolve(std::string_view path, std::string_view extension) const {
  if (!IsSafeRelative(path)) return std::nullopt;
  std::string relative(path);
  if (!extension.empty() && !EndsWith(relative, extension)) relative += extension;
  std::filesystem::path full = m_Root / relative;
  // A link inside the root must not lead outside it.
  std::error_code ec;
  auto root = std::filesystem::weakly_canonical(m_Root, ec);
  auto target = std::filesystem::weakly_canonical(full, ec);
  if (ec) return std::nullopt;
  // Compared by components: as text, "<root>-other/x.json" would start with the root.
  if (!IsWithin(target, root)) return std::nullopt;
  return full;
}

bool Assets::Exists(std::string_view path, std::string_view extension) const {
  auto file = Resolve(path, extension);
  return file && std::filesystem::is_regular_file(*file);
}

std::string Assets::NameOf(std::string_view path) {
  size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name);
}

const nlohmann::json& Assets::LoadJsonOrThrow(std::string_view path) {
  if (auto it = m_Json.find(path); it != m_Json.end()) return it->second;
  // A template or scene keeps the JSON it was read from for the run.
  if (auto it = m_Templates.find(path); it != m_Templates.end()) return it->second->Root();
  if (auto it = m_Scenes.find(path); it != m_Scenes.end()) return it->second->Root();
  return m_Json.emplace(std::string(path), ReadJsonOrThrow(path)).first->second;
}

nlohmann::json Assets::ReadJsonOrThrow(std::string_view path) const {
  std::string label = std::string(path) + ".json";
  auto file = Resolve(path, ".json");
  if (!file) throw AssetError(label, "", "the path is outside the asset folder");
  std::ifstream in(*file, std::ios::binary);
  if (!in) throw AssetError(label, "", "no such asset");
  // Parsed from memory: the parser reads a stream one character at a time.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  std::optional<nlohmann::json> json = ParseJson(text, error);
  if (!json) throw AssetError(label, "", error);
  return std::move(*json);
}

nlohmann::json Assets::TakeJsonOrThrow(std::string_view path) {
  if (auto it = m_Json.find(path); it != m_Json.end()) return it->second;
  if (auto it = m_Templates.find(path); it != m_Templates.end()) return it->second->Root();
  if (auto it = m_Scenes.find(path); it != m_Scenes.end()) return it->second->Root();
  return ReadJsonOrThrow(path);
}

namespace {

// Whether a text may open more than the bound's containers at once: counted
// outside strings, so that it is exact for the part of the text the parser
// accepts; a text it clears never reaches the bound while it is parsed.
bool MayNestTooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth >= Assets::c_MaxJsonDepth) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

template <class Input>
std::optional<nlohmann::json> ParseLimited(Input&& input, std::string& error) {
  // The parser itself does not recurse, but everything that walks the result does: a value
  // nested past the bound is dropped while parsing and the whole text refused.
  bool tooDeep = false;
  nlohmann::json::parser_callback_t bound = [&tooDeep](int depth, nlohmann::json::parse_event_t event,
                                                       nlohmann::json&) {
    if ((event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start) &&
        depth >= Assets::c_MaxJsonDepth) {
      tooDeep = true;
      return false;
    }
    return true;
  };
  nlohmann::json json = nlohmann::json::parse(std::forward<Input>(input), bound, false);
  if (json.is_discarded() && !tooDeep) {
    error = "is not valid JSON";
    return std::nullopt;
  }
  if (tooDeep) {
    error = "nests deeper than " + std::to_string(Assets::c_MaxJsonDepth) + " levels";
    return std::nullopt;
  }
  return json;
}

}  // namespace

std::optional<nlohmann::json> Assets::ParseJson(std::istream& in, std::string& error) {
  return ParseLimited(in, error);
}

std::optional<nlohmann::json> Assets::ParseJson(std::string_view text, std::string& error) {
  // The bound's check on every value costs as much as the parse: a text that
  // cannot reach it is parsed without.
  if (!MayNestTooDeep(text)) {
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
      error = "is not valid JSON";
      return std::nullopt;
    }
    return json;
  }
  return ParseLimited(text, error);
}

const nlohmann::json* Assets::LoadJson(std::string_view path) {
  try {
    return &LoadJsonOrThrow(path);
  } catch (const AssetError& e) {
    Log::Error(e.what());
    return nullptr;
  }
}

std::optional<std::string> Assets::LoadText(std::string_view path) {
  bool hasExtension = Assets::NameOf(path).size() != path.substr(path.rfind('/') + 1).size();
  for (std::string_view ext :
       hasExtension ? std::vector<std::string_view>{""} : std::vector<std::string_view>{".txt", ".json"}) {
    auto file = Resolve(path, ext);
    if (!file) break;
    std::ifstream in(*file, std::ios::binary);
    if (!in) continue;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  Log::Error(std::string(path) + ": no such text asset");
  return std::nullopt;
}

const std::vector<std::string>& Assets::ListFolder(std::string_view folderIn, std::string_view extension) const {
  // The asset folder does not change during a run: each folder is listed once.
  std::string key = std::string(folderIn) + '\0' + std::string(extension);
  if (auto known = m_Listings.find(key); known != m_Listings.end()) return known->second;
  std::vector<std::string> paths = ListFolderNow(folderIn, extension);
  return m_Listings.emplace(std::move(key), std::move(paths)).first->second;
}

std::vector<std::string> Assets::ListFolderNow(std::string_view folderIn, std::string_view extension) const {
  std::vector<std::string> paths;
  auto folder = Resolve(folderIn, "");
  std::error_code ec;
  if (!folder || !std::filesystem::is_directory(*folder, ec)) return paths;
  for (const auto& entry : std::filesystem::directory_iterator(*folder, ec)) {
    if (!entry.is_regular_file()) continue;
    std::string file = entry.path().filename().string();
    if (!EndsWith(file, extension)) continue;
    std::string prefix = std::string(folderIn);
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    paths.push_back(prefix + file.substr(0, file.size() - extension.size()));
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::shared_ptr<const Template> Assets::LoadTemplateOrThrow(std::string_view path) {
  if (auto it = m_Templates.find(path); it != m_Templates.end()) return it->second;
  auto made = std::make_shared<const Template>(std::string(path), TakeJsonOrThrow(path));
  m_Templates[std::string(path)] = made;
  return made;
}

std::shared_ptr<const Template> Assets::LoadTemplate(std::string_view path) {
  try {
    return LoadTemplateOrThrow(path);
  } catch (const AssetError& e) {
    Log::Error(e.what());
    return nullptr;
  }
}

std::shared_ptr<const Template> Assets::LoadScene(std::string_view path) {
  if (auto it = m_Scenes.find(path); it != m_Scenes.end()) return it->second;
  try {
    auto made = Template::Scene(std::string(path), TakeJsonOrThrow(path));
    m_Scenes[std::string(path)] = made;
    return made;
  } catch (const AssetError& e) {
    Log::Error(e.what());
    return nullptr;
  }
}

void Assets::FillData(DataAsset& asset, std::string_view path, const nlohmann::json& json) {
  asset.m_AssetPath = std::string(path);
  asset.m_AssetName = NameOf(path);
  if (!json.is_object()) throw AssetError(std::string(path) + ".json", "", "expected a JSON object");
  Fields fields(json, std::string(path) + ".json");
  fields.Skip("type");
  try {
    asset.Describe(fields);
    fields.CheckAllUsed();
  } catch (const nlohmann::json::exception& e) {
    // A value no check foresaw: still the file's fault, not the program's end.
    throw AssetError(std::string(path) + ".json", "", std::string("cannot be read: ") + e.what());
  }
  asset.OnLoaded();
}

void Assets::UnloadUnused() {
  std::erase_if(m_Data, [](const auto& e) { return e.second.use_count() == 1; });
  // Templates and scenes keep their own JSON and descriptions: reading them
  // again would only repeat the same work at the next scene load.
  m_Json.clear();
}

}  // namespace engine
