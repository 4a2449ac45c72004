/*
 * Writes a small set of JSON templates to a temporary folder and plays them as a level in a
 * headless app. The constructor lays down the patterns and fills m_GameManagerFields, which tests
 * may edit until the first Load hands them to Start to be written out. Start creates the driver
 * and registers the "Game" scene builder; Load puts the level number in the store before the scene
 * is built, and Reload builds it again in the same app, so stored values carry over.
 */
#include "LevelFixture.h"

#include <filesystem>

#include "engine/Assets.h"
#include "engine/ComponentRegistry.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "framework/FSMManager.h"
#include "framework/SaveManager.h"
#include "level/Pattern.h"

namespace level_test {

STRADDLE_COMPONENT(MarkerElement);

void MarkerElement::Awake() {
  PatternElement::Awake();
  // One draw per marker, so the number of elements created before a given moment changes what the
  // shared generator returns next.
  m_Draw = Random::Value();
}

LevelFixture::LevelFixture() {
  m_GameManagerFields = {
      {"type", "GameManager"},
      {"m_LevelLengthRange", {10.5, 10.5}},
      {"m_LevelLengthCurve", {{0, 0, 1, 1}, {1, 1, 1, 1}}},
      {"m_LevelLengthCap", 10},
      {"m_StartZ", 0},
      {"m_PatternCategories", {"A", "B", "C"}},
      {"m_FirstPattern", "Patterns/Fixed/First"},
      {"m_SafeStartPattern", "Patterns/Fixed/Safe"},
      {"m_EndMiniGamePattern", "Patterns/Fixed/End"},
      {"m_EndPrefab", "Level/End"},
      {"m_SkyboxRotStartRange", {0, 0}},
      {"m_SkyboxRotSpeed", 0},
  };
  for (const char* group : {"A", "B", "C"})
    for (int i = 0; i < 2; ++i)
      WritePattern(std::string("Patterns/") + group + "/" + group + std::to_string(i), {-1, -1}, 1.0f);
  WritePattern("Patterns/Fixed/First", {-1, -1}, 1.0f);
  WritePattern("Patterns/Fixed/Safe", {-1, -1}, 10.0f);
  WritePattern("Patterns/Fixed/End", {-1, -1}, 1.0f);
  m_Dir.Write("Level/End.json", R"({"name": "EndObject"})");
  m_Dir.Write("Level/Seeds.json", R"({"m_LevelSeeds": [11, 22, 33, 44, 55, 66, 77]})");
  WriteProgression(nlohmann::json::array());
}

// Heights come from elementYs, while z spreads the elements over equal slices of the length, each
// at its slice's middle: two elements on length 4 sit at z 1 and 3. An empty list skips the loop,
// so nothing divides by zero.
void LevelFixture::WritePattern(const std::string& path, Vector2Int range, float length, std::vector<float> elementYs) {
  nlohmann::json elements = nlohmann::json::array();
  nlohmann::json children = nlohmann::json::array();
  for (size_t i = 0; i < elementYs.size(); ++i) {
    std::string name = "Element" + std::to_string(i);
    // The pattern lists its elements by name, so this string must match the child's name below.
    elements.push_back(name);
    children.push_back({{"name", name},
                        {"position", {0.0f, elementYs[i], length * (static_cast<float>(i) + 0.5f) / elementYs.size()}},
                        {"components", {{{"type", "MarkerElement"}}}}});
  }
  // The object is named after the last path segment, so "Patterns/A/A0" becomes "A0". Without a
  // slash, npos + 1 wraps to 0 and the whole path is kept.
  nlohmann::json pattern = {
      {"name", path.substr(path.rfind('/') + 1)},
      {"components",
       {{{"type", "Pattern"}, {"m_LevelRange", {range.x, range.y}}, {"m_Length", length}, {"m_Elements", elements}}}},
      {"children", children}};
  m_Dir.Write(path + ".json", pattern.dump(2));
}

void LevelFixture::WriteProgression(const nlohmann::json& steps) {
  m_Dir.Write("Progression.json", nlohmann::json{{"m_Steps", steps}}.dump(2));
}

// Needs a running driver, so call it after Load; after Restart the store is gone until the next
// Load.
void LevelFixture::SetBonus(const std::string& key, int count) { store().SetInt(key, count); }

void LevelFixture::UseAuthoredPlayer() {
  const std::filesystem::path authored = STRADDLE_ASSET_ROOT;
  // The copy does not overwrite, so a second call in the same test would throw on the files
  // already there.
  for (const char* folder : {"Player", "Materials"})
    std::filesystem::copy(authored / folder, m_Dir / folder, std::filesystem::copy_options::recursive);
  m_WithPlayer = true;
}

void LevelFixture::Start() {
  nlohmann::json level = {
      {"name", "Level"},
      {"children",
       {{{"name", "GameManager"}, {"components", {m_GameManagerFields}}},
        {{"name", "SeedManager"}, {"components", {{{"type", "SeedManager"}, {"m_SeedData", "Level/Seeds"}}}}},
        {{"name", "BonusManager"}, {"components", {{{"type", "BonusManager"}}}}}}}};
  m_Dir.Write("Level/GameManager.json", level.dump(2));
  m_Driver = std::make_unique<HeadlessDriver>(HeadlessOptions{.assetRoot = m_Dir.Path(), .loadBuildScenes = false});
  // Runs on every load of "Game", so m_SceneLoads counts reloads too and m_WithPlayer is read
  // afresh each time. The FSM and save managers exist before the level template is instantiated.
  world().RegisterScene("Game", [this](World& world) {
    ++m_SceneLoads;
    world.CreateGameObject("FSMManager")->AddComponent<FSMManager>();
    world.CreateGameObject("SaveManager")->AddComponent<SaveManager>();
    Instantiate(Assets::Current().LoadTemplate("Level/GameManager"));
    if (m_WithPlayer) Instantiate(Assets::Current().LoadTemplate("Player/Player"));
  });
}

GameManager& LevelFixture::Load(int level, const std::string& lastPattern) {
  if (!m_Driver) Start();
  store().SetInt("Level", level);
  // An empty lastPattern leaves the stored group as it is rather than clearing it.
  if (!lastPattern.empty()) store().SetString("LastPattern", lastPattern);
  return Reload();
}

GameManager& LevelFixture::Reload() {
  EXPECT_TRUE(driver().LoadScene("Game"));
  GameManager* manager = GameManager::Instance();
  EXPECT_NE(manager, nullptr) << "the level template did not build";
  return *manager;
}

std::vector<std::string> LevelFixture::PlacedPatterns() const {
  std::vector<std::string> names;
  for (Pattern* pattern : m_Driver->GetWorld().FindObjectsOfType<Pattern>()) names.push_back(pattern->Name());
  return names;
}

std::vector<std::string> LevelFixture::RandomPatterns() const {
  std::vector<std::string> names;
  // Matches the two-character group names such as "A0" and drops "First", "Safe" and "End". A
  // pattern named "A10" would be dropped as well.
  for (const std::string& name : PlacedPatterns())
    if (name.size() == 2 && name[0] >= 'A' && name[0] <= 'C') names.push_back(name);
  return names;
}

}  // namespace level_test
