/*
 * Checks a folder of game assets in stages, gathers what is wrong as text lines, then prints them
 * and derives the exit code. The file pass runs first because its sorted path list drives the
 * scene and template passes; the pattern pass leaves the list that the play stage works through.
 * Errors that the engine logs rather than returns are caught by a log capture in each stage and
 * drained into one shared list that drops repeats. The play stage runs real sessions on a
 * temporary copy of the tree, and only when the earlier stages found nothing.
 */
#include "Validator.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>

#include <nlohmann/json.hpp>

#include "AutoPilot.h"
#include "CommandLine.h"
#include "Session.h"
#include "engine/App.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "level/Pattern.h"

namespace straddle {
namespace {

constexpr const char* c_GameManagerAsset = "Level/GameManager";
constexpr const char* c_ScriptedAsset = "Level/Scripted/ValidatePattern";
// 10800 frames, the limit handed to the bot for one pattern. A run that has ended no level is
// reported as stuck.
constexpr long c_MaxFramesPerPattern = 60L * 60L * 3L;

// JSON files outside Scenes/ can also be plain data. One of these three keys is enough to treat a
// file as something to build; an object holding only m_Patterns has none of them and is passed
// over.
bool IsTemplate(const nlohmann::json& json) {
  return json.is_object() && (json.contains("components") || json.contains("children") || json.contains("template"));
}

// The first component of type anywhere in an object tree's JSON.
nlohmann::json* FindComponent(nlohmann::json& node, const std::string& type) {
  // The search is depth first: a node's own components come before its children, and the first
  // match wins. The result points into the given tree, so that tree must outlive it; PlayPatterns
  // edits the tree through it.
  if (!node.is_object()) return nullptr;
  if (auto it = node.find("components"); it != node.end() && it->is_array())
    for (nlohmann::json& component : *it)
      if (component.is_object() && component.value("type", nlohmann::json()) == type) return &component;
  if (auto it = node.find("children"); it != node.end() && it->is_array())
    for (nlohmann::json& child : *it)
      if (nlohmann::json* found = FindComponent(child, type)) return found;
  return nullptr;
}

// The loaders' lines in the validator's form: "file: field 'f': what"
// becomes "file: f: what", "file: what" becomes "file: -: what".
std::string AsProblem(const std::string& line) {
  // Tried first, because the looser expression below matches these lines too. "A.json: field
  // 'm_X': bad" becomes "A.json: m_X: bad" here, but would become "A.json: -: field 'm_X': bad"
  // there. A line that fits neither is returned unchanged.
  static const std::regex withField(R"(^([^ :]+\.json): field '([^']*)': (.*)$)");
  static const std::regex withoutField(R"(^([^ :]+\.json): (.*)$)");
  std::smatch match;
  if (std::regex_match(line, match, withField)) return match[1].str() + ": " + match[2].str() + ": " + match[3].str();
  if (std::regex_match(line, match, withoutField)) return match[1].str() + ": -: " + match[2].str();
  return line;
}

// Collects the errors logged while it lives.
class ErrorLines {
public:
  ErrorLines() = default;
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    for (const engine::LogLine& line : m_Capture.Lines())
      if (line.level == engine::LogLevel::ERROR) out.push_back(AsProblem(line.text));
    // Emptied so that a capture drained once per file, as in the scene and template loops, does
    // not hand out the same lines again.
    m_Capture.Clear();
    return out;
  }

private:
  engine::LogCapture m_Capture;
};

}  // namespace

void Validator::Problem(const std::string& file, const std::string& field, const std::string& what) {
  Add(file + ": " + (field.empty() ? "-" : field) + ": " + what);
}

void Validator::Add(std::string line) {
  // The linear search keeps the order of discovery. Repeats are to be expected, since several
  // stages load the same files and can meet the same error.
  if (std::find(m_Problems.begin(), m_Problems.end(), line) == m_Problems.end()) m_Problems.push_back(std::move(line));
}

std::vector<std::string> Validator::Run(bool playPatterns) {
  m_Problems.clear();
  std::error_code ec;
  if (!std::filesystem::is_directory(m_Root, ec)) {
    Problem(m_Root.string(), "", "is not a folder");
    return m_Problems;
  }
  CheckFiles();
  CheckScenes();
  CheckTemplates();
  CheckPatterns();
  // Playing relies on files that load and on the m_Patterns list just filled, so a single problem
  // is enough to skip these long runs.
  if (playPatterns && m_Problems.empty()) PlayPatterns();
  return m_Problems;
}

void Validator::CheckFiles() {
  m_JsonFiles.clear();
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(m_Root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
    // The generic form has forward slashes on every platform, which the "Scenes/" prefix tests
    // rely on. Cutting the five characters of ".json" turns "Patterns/A.json" into the asset path
    // "Patterns/A".
    std::string relative = it->path().lexically_relative(m_Root).generic_string();
    m_JsonFiles.push_back(relative.substr(0, relative.size() - 5));
  }
  std::sort(m_JsonFiles.begin(), m_JsonFiles.end());
  ErrorLines errors;
  engine::Assets assets(m_Root);
  // The returned JSON is not needed here; the load is done for the errors it logs.
  for (const std::string& path : m_JsonFiles) (void)assets.LoadJson(path);
  for (const std::string& line : errors.Take()) Add(line);
}

void Validator::CheckScenes() {
  // Declared before the driver, so that errors logged while the driver is set up are captured as
  // well.
  ErrorLines errors;
  engine::HeadlessDriver driver({.assetRoot = m_Root, .loadBuildScenes = false});
  const nlohmann::json* list = driver.GetApp().GetAssets().LoadJson("Scenes/build");
  if (!list || !list->is_object() || !list->contains("scenes") || !(*list)["scenes"].is_array() ||
      (*list)["scenes"].empty()) {
    Problem("Scenes/build.json", "scenes", "needs a list of at least one scene name");
  } else {
    for (const nlohmann::json& name : (*list)["scenes"]) {
      if (!name.is_string()) {
        Problem("Scenes/build.json", "scenes", "holds something that is not a scene name");
        continue;
      }
      const std::string scene = name.get<std::string>();
      if (!driver.GetApp().GetAssets().Exists("Scenes/" + scene))
        Problem("Scenes/build.json", "scenes",
                std::string("names '").append(scene).append("', which has no Scenes/").append(scene).append(".json"));
    }
  }
  for (const std::string& line : errors.Take()) Add(line);
  // Each scene builds in a world of its own, as the game loads them.
  for (const std::string& path : m_JsonFiles) {
    // rfind from position 0 is a prefix test. Scenes/build is left out because it holds the list
    // of scene names and is not itself a scene.
    if (path.rfind("Scenes/", 0) != 0 || path == "Scenes/build") continue;
    engine::HeadlessDriver scene({.assetRoot = m_Root, .loadBuildScenes = false});
    if (!engine::Template::BuildScene(scene.GetWorld(), path)) Problem(path + ".json", "", "the scene does not build");
    for (const std::string& line : errors.Take()) Add(line);
  }
}

void Validator::CheckTemplates() {
  ErrorLines errors;
  engine::HeadlessDriver driver({.assetRoot = m_Root, .loadBuildScenes = false});
  engine::Assets& assets = driver.GetApp().GetAssets();
  engine::World& world = driver.GetWorld();
  for (const std::string& path : m_JsonFiles) {
    if (path.rfind("Scenes/", 0) == 0) continue;
    const nlohmann::json* json = assets.LoadJson(path);
    if (!json || !IsTemplate(*json)) continue;
    auto tmpl = assets.LoadTemplate(path);
    if (!tmpl) continue;
    // Built under an inactive holder: fields are read and references
    // resolved, but nothing wakes.
    engine::GameObject* holder = world.CreateGameObject("ValidateHolder");
    holder->SetActive(false);
    if (!tmpl->Instantiate(world, &holder->GetTransform())) Problem(path + ".json", "", "the template does not build");
    // Counted whether or not it built. The total is printed only when there are no problems, and
    // then every counted template did build.
    ++m_TemplatesBuilt;
    // One world serves the whole loop, so the holder is removed before the next template is built.
    world.DestroyImmediate(holder);
    for (const std::string& line : errors.Take()) Add(line);
  }
}

void Validator::CheckPatterns() {
  ErrorLines errors;
  engine::HeadlessDriver driver({.assetRoot = m_Root, .loadBuildScenes = false});
  engine::Assets& assets = driver.GetApp().GetAssets();
  const std::string managerFile = std::string(c_GameManagerAsset) + ".json";
  const nlohmann::json* root = assets.LoadJson(c_GameManagerAsset);
  // A copy, because FindComponent needs a mutable node. It has to live as long as manager and
  // categories, which point into it. If the file did not load, the copy is null and the search
  // finds nothing.
  nlohmann::json copy = root ? *root : nlohmann::json();
  const nlohmann::json* manager = FindComponent(copy, "GameManager");
  if (!manager) {
    Problem(managerFile, "", "holds no GameManager component");
    return;
  }
  const auto categories = manager->find("m_PatternCategories");
  if (categories == manager->end() || !categories->is_array() || categories->empty()) {
    Problem(managerFile, "m_PatternCategories", "needs at least one pattern folder");
    return;
  }
  m_Patterns.clear();
  std::vector<std::pair<std::string, PatternDescription>> described;
  for (const nlohmann::json& category : *categories) {
    if (!category.is_string()) {
      Problem(managerFile, "m_PatternCategories", "holds something that is not a folder name");
      continue;
    }
    const std::string folder = "Patterns/" + category.get<std::string>();
    const std::vector<std::string> paths = assets.ListFolder(folder);
    if (paths.empty()) Problem(managerFile, "m_PatternCategories", "names '" + folder + "', which holds no pattern");
    for (const std::string& path : paths) {
      auto tmpl = assets.LoadTemplate(path);
      if (!tmpl) continue;
      auto description = PatternDescription::Read(*tmpl);
      if (!description) continue;
      const Vector2Int range = description->m_LevelRange;
      // Zero is not a valid bound, and two positive bounds must be in order. [0, 4] and [5, 3] are
      // reported; [5, -1] is open at the top and [4, 4] covers one level, so both pass.
      if (range.x == 0 || range.y == 0 || (range.x > 0 && range.y > 0 && range.x > range.y))
        Problem(path + ".json", "Pattern.m_LevelRange",
                std::string("[")
                    .append(std::to_string(range.x))
                    .append(", ")
                    .append(std::to_string(range.y))
                    .append("] admits no level (bounds are from 1, or negative for open)"));
      const nlohmann::json* fields = tmpl->RootComponent("Pattern");
      // The order of the tests matters: indexing a const JSON object with a key it lacks is
      // undefined, so contains comes first.
      if (fields &&
          (!fields->contains("m_Elements") || !(*fields)["m_Elements"].is_array() || (*fields)["m_Elements"].empty()))
        Problem(path + ".json", "Pattern.m_Elements", "a pattern needs at least one element");
      // A pattern with a problem is still listed, so it counts in the level scan below. It is not
      // played, because any problem stops the play stage.
      m_Patterns.push_back(path);
      described.emplace_back(path, *description);
    }
  }
  for (int level = 2; level <= c_LevelsChecked && !described.empty(); ++level) {
    const bool admitted = std::any_of(described.begin(), described.end(),
                                      [&](const auto& entry) { return entry.second.AdmitsLevel(level); });
    if (!admitted) {
      Problem(managerFile, "m_PatternCategories", "no pattern admits level " + std::to_string(level));
      // The first gap ends the scan. If the patterns stop at level 50, one line names level 51
      // instead of 150 lines for 51 to 200.
      break;
    }
  }
  for (const std::string& line : errors.Take()) Add(line);
}

// Each pattern as the only one of a scripted level, on a copy of the tree
// whose level manager names that level.
void Validator::PlayPatterns() {
  // The process id keeps validators that run at the same time out of each other's folder. Anything
  // already under that name is removed first, so the copy holds only the current tree.
  const std::filesystem::path copy =
      std::filesystem::temp_directory_path() / ("straddle-validate-" + std::to_string(::getpid()));
  std::error_code ec;
  std::filesystem::remove_all(copy, ec);
  std::filesystem::copy(m_Root, copy, std::filesystem::copy_options::recursive, ec);
  if (ec) {
    Problem(m_Root.string(), "", "cannot be copied to play its patterns: " + ec.message());
    return;
  }
  {
    std::ifstream in(copy / (std::string(c_GameManagerAsset) + ".json"));
    // Parsing is set not to throw. Bad text gives a discarded value, which is not an object, so
    // FindComponent returns null for it.
    nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    nlohmann::json* manager = FindComponent(root, "GameManager");
    if (!manager) return;
    (*manager)["m_DebugLevel"] = c_ScriptedAsset;
    std::ofstream(copy / (std::string(c_GameManagerAsset) + ".json")) << root.dump(1);
  }
  for (const std::string& pattern : m_Patterns) {
    std::filesystem::create_directories((copy / c_ScriptedAsset).parent_path(), ec);
    // Rewritten for each pattern. The temporary stream closes at the end of this statement, so the
    // file is complete before the new driver below can read it.
    std::ofstream(copy / (std::string(c_ScriptedAsset) + ".json")) << nlohmann::json{{"m_Patterns", {pattern}}}.dump();
    ErrorLines errors;
    engine::HeadlessDriver driver({.assetRoot = copy});
    CommandLine line;
    line.assets = copy;
    line.level = 2;
    GamePhase outcome = GamePhase::MAIN_MENU;
    int ended = 0;
    if (StartGame(driver.GetApp(), line)) {
      // The callback stores the outcome the bot reports for the level. It refers to a local
      // declared before the pilot, which therefore outlives it.
      AutoPilot pilot(driver, false, [&](const AutoPilot::LevelResult& result) { outcome = result.outcome; });
      ended = pilot.Play(1, c_MaxFramesPerPattern);
    }
    for (const std::string& text : errors.Take()) Problem(pattern + ".json", "", "while played: " + text);
    ++m_PatternsPlayed;
    // Tested before the outcome, which still has its starting value when no level ended and so
    // says nothing about the pattern.
    if (ended < 1)
      Problem(pattern + ".json", "", "played alone, the bot gets stuck in it");
    else if (outcome != GamePhase::SUCCESS)
      Problem(pattern + ".json", "", std::string("played alone, the bot ends it in ") + GamePhaseName(outcome));
  }
  std::filesystem::remove_all(copy, ec);
}

int RunValidate(const CommandLine& line) {
  Validator validator(line.assets);
  // Run plays the patterns by default, so the summary's three counts cover the whole check. With
  // problems, only their lines are printed and the exit code is 1.
  const std::vector<std::string> problems = validator.Run();
  for (const std::string& problem : problems) std::printf("%s\n", problem.c_str());
  if (problems.empty())
    std::printf("%s: every asset is sound (%d files, %d templates built, %d patterns won alone)\n",
                line.assets.string().c_str(), validator.FilesRead(), validator.TemplatesBuilt(),
                validator.PatternsPlayed());
  return problems.empty() ? 0 : 1;
}

}  // namespace straddle
