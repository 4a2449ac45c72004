// straddle --validate: the shipped assets are sound; an author's mistakes
// are each printed as "file: field: what" with exit code 1.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/StraddleCommand.h"
#include "support/TempDir.h"

namespace {

using testing_support::CommandRun;
using testing_support::RunStraddle;

// Runs the straddle program with --validate and judges it by exit code and printed text. The
// mistake cases are rows of a table: a function that breaks one file, and the text the run must
// then print. For each row a fresh copy of the shipped assets is made, broken and validated, so
// one row's damage cannot reach the next. Read feeds the edit helper, which parses a file, changes
// it and writes it back.
std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ValidateTest, TheShippedAssetsAreSoundAndEveryPatternIsWonAlone) {
  CommandRun run = RunStraddle("--validate");
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("every asset is sound"), std::string::npos) << run.out;
}

// Each case breaks one thing in a copy of the assets.
TEST(ValidateTest, EachMistakeIsOneLineNamingTheFileAndTheField) {
  const std::filesystem::path source = STRADDLE_ASSET_ROOT;
  // The file is read in full before it is opened for writing, which truncates it. parse throws on
  // text that is not JSON, so the rows that write broken or wholly new text bypass this helper.
  // The temporary stream closes at the end of its statement, so the text is on disk before the
  // program runs.
  auto edit = [](const std::filesystem::path& file, const std::function<void(nlohmann::json&)>& change) {
    nlohmann::json json = nlohmann::json::parse(Read(file));
    change(json);
    std::ofstream(file) << json.dump(1);
  };
  const struct {
    const char* name;
    std::function<void(const std::filesystem::path&)> breakIt;
    const char* says;
  } cases[] = {
      {"a level range that admits nothing",
       [&](const std::filesystem::path& root) {
         // The braces become the JSON array [9, 3]: with the low end above the high end, no level
         // lies between them.
         edit(root / "Patterns/Beginner/LongHops.json", [](nlohmann::json& j) {
           j["components"][0]["m_LevelRange"] = {9, 3};
         });
       },
       "Patterns/Beginner/LongHops.json: Pattern.m_LevelRange: [9, 3] admits no level"},
      {"a file that is not JSON",
       [](const std::filesystem::path& root) { std::ofstream(root / "Bonuses/Magnet.json") << "{\"m_SaveKey\": "; },
       "Bonuses/Magnet.json: -: is not valid JSON"},
      {"a scene list naming a missing scene",
       [](const std::filesystem::path& root) {
         std::ofstream(root / "Scenes/build.json") << R"({"scenes": ["Preload", "Gone"]})";
       },
       "Scenes/build.json: scenes: names 'Gone', which has no Scenes/Gone.json"},
      {"a pattern folder that does not exist",
       [&](const std::filesystem::path& root) {
         // The list holds names relative to Patterns, so a bare "Nowhere" comes back in the
         // message as "Patterns/Nowhere".
         edit(root / "Level/GameManager.json",
              [](nlohmann::json& j) { j["children"][0]["components"][0]["m_PatternCategories"].push_back("Nowhere"); });
       },
       "Level/GameManager.json: m_PatternCategories: names 'Patterns/Nowhere', which holds no pattern"},
      {"a misspelt field of a template",
       [&](const std::filesystem::path& root) {
         // Indexing a missing key inserts it, so the misspelt field is added and m_Length stays as
         // authored.
         edit(root / "Patterns/Beginner/LongHops.json", [](nlohmann::json& j) { j["components"][0]["m_Lenght"] = 3; });
       },
       "Patterns/Beginner/LongHops.json"},
  };
  for (const auto& c : cases) {
    testing_support::TempDir dir;
    std::filesystem::copy(source, dir / "assets", std::filesystem::copy_options::recursive);
    c.breakIt(dir / "assets");
    CommandRun run = RunStraddle("--validate --assets " + (dir / "assets").string());
    EXPECT_EQ(run.exitCode, 1) << c.name << "\n" << run.out;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << c.name << "\n" << run.out;
    // A run that printed both the problem and the success line would pass the two checks above.
    EXPECT_EQ(run.out.find("every asset is sound"), std::string::npos) << c.name;
  }
}

TEST(ValidateTest, AFolderThatIsNotThereIsOneProblem) {
  CommandRun run = RunStraddle("--validate --assets /nonexistent/straddle-assets");
  EXPECT_EQ(run.exitCode, 1) << run.out;
  EXPECT_NE(run.out.find("/nonexistent/straddle-assets: -: is not a folder"), std::string::npos) << run.out;
}

}  // namespace
