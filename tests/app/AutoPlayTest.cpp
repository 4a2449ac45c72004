// The straddle command played by its bot, end to end, as a user runs it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TempDir.h"

namespace {

// An exit code of -1 stands for a command that could not be started or did not end normally; no
// test here expects it.
struct CommandRun {
  int exitCode = -1;
  std::string out;
};

// Runs the built command through the shell and collects what it prints. The arguments are pasted
// in unquoted, so the shell splits them at spaces and a path holding a space would arrive as two
// arguments. Standard error is joined to standard output because the tests search both as one
// text.
CommandRun Straddle(const std::string& args) {
  std::string command = std::string(STRADDLE_BINARY_DIR) + "/app/straddle " + args + " 2>&1";
  CommandRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  // One fgets call takes at most 4095 characters, so a longer line arrives in pieces, which the
  // appending joins again.
  std::array<char, 4096> buffer{};
  while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) run.out += buffer.data();
  // pclose waits for the command to end and gives its wait status, not its exit code. WEXITSTATUS
  // means something only after a normal exit, so other endings become -1.
  int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The last line of the output, parsed as the printed state.
nlohmann::json FinalState(const CommandRun& run) {
  // Trailing newlines go first; otherwise rfind would stop at the final one and the last line
  // would come out empty.
  std::string text = run.out;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  size_t start = text.rfind('\n');
  // With the last argument false, a line that is not JSON gives a discarded value instead of an
  // exception. It is swapped for an empty object, in which a missing key reads as null, so
  // comparisons such as the one on "phase" fail as ordinary expectations.
  nlohmann::json state =
      nlohmann::json::parse(start == std::string::npos ? text : text.substr(start + 1), nullptr, false);
  return state.is_discarded() ? nlohmann::json::object() : state;
}

// A new fixture is built for each test, so each one starts with an empty folder and a store that
// holds no earlier progress.
class AutoPlayTest : public ::testing::Test {
protected:
  testing_support::TempDir m_Dir;
  std::string Store() const { return (m_Dir / "save.db").string(); }
};

// The printed state holds the stored level, which is the next one to play: after winning level 2
// it reads 3.
TEST_F(AutoPlayTest, TheBotWinsLevelTwoAndTheStoredLevelAdvances) {
  CommandRun run = Straddle("--headless --level 2 --autoplay --print-state --store " + Store());
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("level 2: SUCCESS"), std::string::npos) << run.out;
  nlohmann::json state = FinalState(run);
  EXPECT_EQ(state["phase"], "SUCCESS") << run.out;
  EXPECT_EQ(state["level"], 3);
  EXPECT_GE(state["endMultiplier"].get<int>(), 1);
  EXPECT_TRUE(state.contains("currency"));
}

// A lost level is still a normal run, so the exit code stays 0 and the loss shows only in the
// output. The stored level remains 2, so the same level would be played again.
TEST_F(AutoPlayTest, MissingOnPurposeFailsLeavesTheLevelAndARagdoll) {
  CommandRun run = Straddle("--headless --level 2 --autoplay --miss --print-state --store " + Store());
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("level 2: FAILURE"), std::string::npos) << run.out;
  nlohmann::json state = FinalState(run);
  EXPECT_EQ(state["phase"], "FAILURE");
  EXPECT_EQ(state["level"], 2);
  EXPECT_EQ(state["ragdoll"], true);
}

// Three levels from level 2 are 2, 3 and 4, which leaves 5 as the next one.
TEST_F(AutoPlayTest, LevelsInARowPassThroughTheChestLevel) {
  CommandRun run = Straddle("--headless --level 2 --autoplay --levels 3 --print-state --store " + Store());
  ASSERT_EQ(run.exitCode, 0) << run.out;
  for (const char* line : {"level 2: SUCCESS", "level 3: SUCCESS", "level 4: SUCCESS"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  EXPECT_EQ(FinalState(run)["level"], 5);
}

// After level 3 the bot opens the free chest, whose first prize is 50
// currency, and leaves: the balance at the end of level 4 holds level 3's
// pickups, its multiplied reward, the prize and level 4's pickups.
TEST_F(AutoPlayTest, TheChestAfterLevelThreePaysItsFreePrize) {
  CommandRun run = Straddle("--headless --level 3 --autoplay --levels 2 --print-state --store " + Store());
  ASSERT_EQ(run.exitCode, 0) << run.out;
  int currency = 0;
  int multiplier = 0;
  const size_t line = run.out.find("level 3: SUCCESS");
  ASSERT_NE(line, std::string::npos) << run.out;
  // Scanning starts at the found line, not at the start of the output. The result 2 means both
  // numbers were read; with fewer, the sum below would use the zeros set above.
  ASSERT_EQ(std::sscanf(run.out.c_str() + line, "level 3: SUCCESS currency %d multiplier x%d", &currency, &multiplier),
            2);
  EXPECT_NE(run.out.find("level 4: SUCCESS"), std::string::npos) << run.out;
  nlohmann::json state = FinalState(run);
  // The store starts empty, so the currency on the level 3 line is that level's pickups alone.
  // With 40 picked up, a multiplier of 3 and 25 picked up in level 4, the balance must be 40 + 120
  // + 50 + 25 = 235.
  EXPECT_EQ(state["currency"].get<int>(), currency + currency * multiplier + 50 + state["levelCurrency"].get<int>())
      << run.out;
}

// The element name in the output shows that the tutorial's own tile was really used, which the win
// alone would not tell.
TEST_F(AutoPlayTest, TheTutorialIsLevelOneAndTheBotWinsIt) {
  CommandRun run = Straddle("--headless --level 1 --autoplay --print-state --store " + Store());
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("level 1: SUCCESS"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("PatternElement_TutoJumpTile"), std::string::npos) << run.out;
  EXPECT_EQ(FinalState(run)["level"], 2);
}

// Thirty levels in a row, each won, meeting every kind of element on the way.
TEST_F(AutoPlayTest, ThirtyLevelsAreWonAndEveryElementKindIsMet) {
  CommandRun run = Straddle("--headless --level 2 --autoplay --levels 30 --print-state --store " + Store());
  ASSERT_EQ(run.exitCode, 0) << run.out;
  // Thirty levels starting at 2 end with 31, so the stored level checked at the end is 32.
  for (int level = 2; level <= 31; ++level)
    EXPECT_NE(run.out.find("level " + std::to_string(level) + ": SUCCESS"), std::string::npos) << level;
  EXPECT_EQ(run.out.find("FAILURE"), std::string::npos) << run.out;
  // Each name must be followed by a comma or a line end, because some names begin others: without
  // that, "PatternElement_RideRamp" would also count as having met "PatternElement_Ride".
  for (const char* kind : {"PatternElement_JumpTiles", "PatternElement_MegaJump", "PatternElement_HandGrab",
                           "PatternElement_Zipline", "PatternElement_Pendulum", "PatternElement_Ride",
                           "PatternElement_RideColliders", "PatternElement_RideObstacles", "PatternElement_RideRamp",
                           "PatternElement_StraightLane", "PatternElement_RideMiniGame"})
    EXPECT_TRUE(run.out.find(std::string(kind) + ",") != std::string::npos ||
                run.out.find(std::string(kind) + "\n") != std::string::npos)
        << kind;
  EXPECT_EQ(FinalState(run)["level"], 32);
}

// Splits the output into the lines worth comparing, leaving out blank ones and those that start
// with a square bracket. The emptiness check must come first, since front() may not be called on
// an empty string.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line.front() != '[') lines.push_back(line);
  return lines;
}

// Ten levels played by the bot give exactly the recorded lines: the same
// level, seed and input give the same frames, pickups and rewards. A change
// to the economy, the levels or the bot made on purpose rewrites the file
// with scripts/regolden.
TEST_F(AutoPlayTest, TenLevelsPlayFrameForFrameAsRecorded) {
  std::ifstream file(std::string(STRADDLE_TEST_DATA) + "/app/BotRunFromLevelTwo.txt");
  ASSERT_TRUE(file) << "missing golden file";
  std::stringstream golden;
  golden << file.rdbuf();
  // The recorded text passes through the same filter as the output, so blank or bracketed lines on
  // either side cannot shift the comparison.
  const std::vector<std::string> expected = Lines(golden.str());
  // Ten level lines and the final state make eleven. A cut or empty golden file is caught here,
  // before the game is run.
  ASSERT_EQ(expected.size(), 11u);

  CommandRun run = Straddle("--headless --level 2 --autoplay --levels 10 --print-state --store " + Store());
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const std::vector<std::string> actual = Lines(run.out);
  // The sizes must agree before the loop, which uses one index for both lists.
  ASSERT_EQ(actual.size(), expected.size()) << run.out;
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(actual[i], expected[i]) << "line " << i + 1;
}

// A player who reaches about x6 (the bot stopping its end ride there and
// buying whenever the shop badge shows) buys a common skin every two to three
// levels early on, and a rare skin costs about ten levels of that income.
TEST_F(AutoPlayTest, AtAboutSixTimesACommonSkinComesEveryFewLevelsAndARareAfterTenLevelsOfSaving) {
  // No level is given and the store is new, so the fifteen levels are 1 to 15.
  CommandRun run = Straddle("--headless --autoplay --levels 15 --bot-multiplier 6 --store " + Store());
  ASSERT_EQ(run.exitCode, 0) << run.out;
  std::vector<int> purchaseLevels;
  // The balance on the previous level's line, from which the next level's income is worked out.
  int previous = 0;
  int earned = 0;
  for (const std::string& line : Lines(run.out)) {
    int level = 0, currency = 0, multiplier = 0;
    // Lines that do not report a won level are skipped; a match needs all three numbers.
    if (std::sscanf(line.c_str(), "level %d: SUCCESS currency %d multiplier x%d", &level, &currency, &multiplier) != 3)
      continue;
    // Level 1 is left out of the multiplier check and of the income, but its balance is still kept
    // in previous, as the starting point for level 2.
    if (level > 1) {
      EXPECT_EQ(multiplier, 6) << line;
    }
    int spent = 0;
    // A line may name several purchases, each written as "COMMON " and a price. The offset 7 is
    // the length of that word with its space, and atoi stops at the first character after the
    // digits. Two purchases on one line enter the same level twice, giving a gap of 0 that fails
    // the spacing check below.
    for (size_t at = line.find("COMMON "); at != std::string::npos; at = line.find("COMMON ", at + 1)) {
      spent += std::atoi(line.c_str() + at + 7);
      purchaseLevels.push_back(level);
    }
    // Spending lowers the balance, so it is added back to get the income. If the balance goes from
    // 100 to 30 after a purchase of 120, the level earned 30 - 100 + 120 = 50.
    if (level > 1) earned += currency - previous + spent;
    previous = currency;
  }
  // Four purchases give at least three gaps to check, and front() below needs a list that is not
  // empty.
  ASSERT_GE(purchaseLevels.size(), 4u) << run.out;
  EXPECT_LE(purchaseLevels.front(), 5) << run.out;
  for (size_t i = 1; i < purchaseLevels.size(); ++i) {
    EXPECT_GE(purchaseLevels[i] - purchaseLevels[i - 1], 2) << run.out;
    EXPECT_LE(purchaseLevels[i] - purchaseLevels[i - 1], 3) << run.out;
  }
  std::ifstream shopFile(std::string(STRADDLE_ASSET_ROOT) + "/ShopData.json");
  // A file that is missing or malformed gives a discarded value, which the is_object check turns
  // into a plain test failure.
  const nlohmann::json shop = nlohmann::json::parse(shopFile, nullptr, false);
  ASSERT_TRUE(shop.is_object());
  // Income was summed over levels 2 to 15, hence 14, written as a double to keep the fraction.
  // With 7000 earned, a level brings 500, and a start price of 5000 would take 10 levels.
  const double levelsForARare = shop["m_RareSkinStartPrice"].get<double>() / (earned / 14.0);
  EXPECT_GE(levelsForARare, 8.0);
  EXPECT_LE(levelsForARare, 13.0);
}

// The second run is given no level, so it takes the one in its own new store. Reading anything but
// 1 would mean that progress from the first store had leaked into it.
TEST_F(AutoPlayTest, SavesOfSeparateStoresNeverMix) {
  testing_support::TempDir other;
  Straddle("--headless --level 6 --frames 5 --store " + (other / "save.db").string());
  CommandRun run = Straddle("--headless --frames 5 --print-state --store " + Store());
  EXPECT_EQ(FinalState(run)["level"], 1);
}

// The large numbers sit at the edges of the integer types: 2147483648 is one above the largest
// 32-bit int, 4294967296 and 4294967297 would wrap to 0 and 1 if cut to 32 bits, and the twenty
// nines do not fit in 64 bits either. The last three entries are refused for how options are
// combined, not for a number.
TEST_F(AutoPlayTest, BadArgumentsAreRefusedWithUsage) {
  for (const char* args : {"--level", "--level zero", "--level 0", "--bogus", "--frames -3", "--bot-multiplier 0",
                           "--bot-multiplier six", "--level 4294967297", "--level 2147483648", "--levels 4294967296",
                           "--level 99999999999999999999", "--frames 99999999999999999999", "--level 3x",
                           "--headless --screenshots shots", "--only menu", "--check-layout --screenshots"}) {
    CommandRun run = Straddle(args);
    EXPECT_EQ(run.exitCode, 2) << args;
    EXPECT_NE(run.out.find("usage: straddle"), std::string::npos) << args;
  }
}

// Content that cannot be built, on a copy of the assets: the game goes on
// without what it can spare, each fault said once; without a scene or a
// player it stops with exit code 2. Never a signal.
struct BrokenContentCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  std::vector<std::string> files;  // each gets a first child (or scene object) that is not an object
  int exitCode;
  const char* reported;  // in the output exactly once
};

class BrokenContentTest : public AutoPlayTest, public ::testing::WithParamInterface<BrokenContentCase> {};

// Damages a private copy of the assets, so the originals stay whole for the other tests.
TEST_P(BrokenContentTest, IsReportedOnceAndTheGameGoesOnOrStopsWithCodeTwo) {
  const std::filesystem::path assets = m_Dir / "assets";
  std::filesystem::copy(STRADDLE_ASSET_ROOT, assets, std::filesystem::copy_options::recursive);
  for (const std::string& file : GetParam().files) {
    std::ifstream in(assets / file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The search is for exact text, spacing included. An asset file formatted in another way would
    // not match and would stop the test at the check below.
    const std::string list = file.starts_with("Scenes/") ? "\"objects\": [" : "\"children\": [";
    const size_t at = text.find(list);
    ASSERT_NE(at, std::string::npos) << file;
    // Turns "[{...}]" into "[1, {...}]": still valid JSON, so the reader gets past parsing and
    // meets a number where an object belongs, at index 0. This needs a list with at least one
    // entry, since "[1, ]" would be a syntax error.
    text.insert(at + list.size(), "1, ");
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the command starts.
    std::ofstream(assets / file, std::ios::trunc) << text;
  }
  CommandRun run =
      Straddle("--headless --level 2 --autoplay --levels 2 --assets " + assets.string() + " --store " + Store());
  EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.out;
  // Counts every occurrence, since two levels are played from the same broken content and a
  // repeated report would show up as 2.
  size_t count = 0;
  for (size_t at = run.out.find(GetParam().reported); at != std::string::npos;
       at = run.out.find(GetParam().reported, at + 1))
    ++count;
  EXPECT_EQ(count, 1u) << run.out;
  if (GetParam().exitCode == 0) {
    EXPECT_NE(run.out.find("level 3: SUCCESS"), std::string::npos) << run.out;
  } else {
    // With code 2 no level may have been reported at all, and the bot must not have been left
    // trying to play.
    EXPECT_EQ(run.out.find("level 2:"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("got stuck"), std::string::npos) << run.out;
  }
}

// The second case breaks six Beginner and six Advanced patterns together, so neither group has a
// listed pattern left intact. Only the report for Steps.json is counted, and its text names the
// file, so the reports for the other eleven do not add to it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenContentTest,
    ::testing::Values(
        BrokenContentCase{"AnObstacleOfTheEndRide",
                          {"Elements/ObstacleGate.json"},
                          0,
                          "Elements/ObstacleGate.json: field 'children[0]': expected an object"},
        BrokenContentCase{
            "EveryPatternOfTwoGroups",
            {"Patterns/Beginner/LongHops.json", "Patterns/Beginner/Rocking.json", "Patterns/Beginner/Stairs.json",
             "Patterns/Beginner/Steps.json", "Patterns/Beginner/Weave.json", "Patterns/Beginner/Widen.json",
             "Patterns/Advanced/Drift.json", "Patterns/Advanced/Gaps.json", "Patterns/Advanced/Slalom.json",
             "Patterns/Advanced/Sprint.json", "Patterns/Advanced/ThreeWay.json", "Patterns/Advanced/Zigzag.json"},
            0,
            "Patterns/Beginner/Steps.json: field 'children[0]'"},
        BrokenContentCase{"ThePlayer", {"Player/Player.json"}, 2, "Player/Player.json: field 'children[0]'"},
        BrokenContentCase{"TheGameScene", {"Scenes/Game.json"}, 2, "Scenes/Game.json: field 'objects[0]'"}),
    [](const auto& infoIn) { return std::string(infoIn.param.name); });

}  // namespace

namespace {

// A game scene that lacks what the game reads from its first frame on (left
// out of the scene file by a careless edit) is refused by name before
// anything in it runs, instead of crashing on the missing manager.
struct MissingPartCase {
  const char* name;
  // Must match the "template" value of exactly one object in the scene.
  const char* removedTemplate;  // the scene object taken out of Scenes/Game.json
  const char* reported;
};

class MissingPartTest : public AutoPlayTest, public ::testing::WithParamInterface<MissingPartCase> {};

// Unlike the broken content above, the edited scene is well formed and each object left in it is
// intact; only one is absent.
TEST_P(MissingPartTest, TheGameSceneIsRefusedWithCodeTwo) {
  const std::filesystem::path assets = m_Dir / "assets";
  std::filesystem::copy(STRADDLE_ASSET_ROOT, assets, std::filesystem::copy_options::recursive);
  nlohmann::json scene = nlohmann::json::parse(std::ifstream(assets / "Scenes/Game.json"));
  auto& objects = scene["objects"];
  const auto before = objects.size();
  const std::string removed = GetParam().removedTemplate;
  // remove_if moves the kept objects to the front and erase cuts off the rest. An object without a
  // "template" key reads as an empty string, which matches no case, so it is kept.
  objects.erase(std::remove_if(objects.begin(), objects.end(),
                               [&](const nlohmann::json& o) { return o.value("template", "") == removed; }),
                objects.end());
  // Exactly one object must have gone. If a template were renamed, nothing would be removed and
  // the run would test an intact scene.
  ASSERT_EQ(objects.size(), before - 1);
  std::ofstream(assets / "Scenes/Game.json", std::ios::trunc) << scene.dump();

  CommandRun run =
      Straddle("--headless --level 2 --autoplay --levels 1 --assets " + assets.string() + " --store " + Store());
  EXPECT_EQ(run.exitCode, 2) << run.out;
  EXPECT_NE(run.out.find(GetParam().reported), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("level 2:"), std::string::npos) << run.out;
}

// The report names a component the scene now lacks, not the template taken out: without
// "Screens/Canvas" it is the MainMenuView that is missed.
INSTANTIATE_TEST_SUITE_P(Cases, MissingPartTest,
                         ::testing::Values(MissingPartCase{"TheManagers", "Framework/Managers",
                                                           "Scenes/Game.json: field 'objects': holds no FSMManager"},
                                           MissingPartCase{"TheGameManager", "Level/GameManager",
                                                           "Scenes/Game.json: field 'objects': holds no GameManager"},
                                           MissingPartCase{"TheCamera", "Presentation/MainCamera",
                                                           "Scenes/Game.json: field 'objects': holds no MainCamera"},
                                           MissingPartCase{"TheScreens", "Screens/Canvas",
                                                           "Scenes/Game.json: field 'objects': holds no MainMenuView"}),
                         [](const auto& infoIn) { return std::string(infoIn.param.name); });

}  // namespace
