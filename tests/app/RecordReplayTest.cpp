// --record and --replay: a level recorded by one process replays in another
// frame for frame; what is not a recording of this version is refused.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/StraddleCommand.h"
#include "support/TempDir.h"

namespace {

using testing_support::CommandRun;
using testing_support::RunStraddle;

// "level 2: SUCCESS hash 0123abcd... frames 812", or empty.
std::string HashLine(const std::string& out) {
  // The match points into the text it was found in, so the result is returned as a string of its
  // own. The expression is static to be compiled only once.
  std::smatch match;
  static const std::regex line("level [0-9]+: [A-Z]+ hash [0-9a-f]{16} frames [0-9]+");
  return std::regex_search(out, match, line) ? match.str() : "";
}

// A missing or malformed file gives a discarded value instead of an exception.
nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

class RecordReplayTest : public ::testing::Test {
protected:
  // One recording shared by the cases: the bot wins level 2.
  static void SetUpTestSuite() {
    // The folder must exist before the command line is built, because File() takes its path from
    // it. Both objects are held by pointer so that they live exactly from the suite's set-up to
    // its tear-down.
    s_Dir = new testing_support::TempDir();
    s_Recorded = new CommandRun(RunStraddle("--headless --autoplay --level 2 --record " + File() + " --store " +
                                            (*s_Dir / "record.db").string()));
  }
  static void TearDownTestSuite() {
    delete s_Recorded;
    delete s_Dir;
  }
  static std::string File() { return (*s_Dir / "level2.rec").string(); }
  std::string Store() const { return (m_Dir / "replay.db").string(); }

  static testing_support::TempDir* s_Dir;
  static CommandRun* s_Recorded;
  // Each test replays into a store of its own, apart from the one used for recording.
  testing_support::TempDir m_Dir;
};

testing_support::TempDir* RecordReplayTest::s_Dir = nullptr;
CommandRun* RecordReplayTest::s_Recorded = nullptr;

TEST_F(RecordReplayTest, AReplayInAnotherProcessPrintsTheRecordedLevelsHash) {
  ASSERT_EQ(s_Recorded->exitCode, 0) << s_Recorded->out;
  const std::string recorded = HashLine(s_Recorded->out);
  // Also makes sure that a hash line was found at all; two empty strings would pass the comparison
  // at the end.
  ASSERT_NE(recorded.find("level 2: SUCCESS hash "), std::string::npos) << s_Recorded->out;
  const nlohmann::json file = ReadJson(File());
  EXPECT_EQ(file["level"], 2);
  EXPECT_FALSE(file["touches"]["m_InputSnapShots"].empty());
  EXPECT_TRUE(file["seed"].is_number_integer());

  // Neither a level nor the bot is asked for: the level, the seed and the touches come from the
  // file alone.
  CommandRun replay = RunStraddle("--headless --replay " + File() + " --store " + Store());
  EXPECT_EQ(replay.exitCode, 0) << replay.out;
  // The whole line is compared, so the outcome, the hash and the number of frames must all agree.
  EXPECT_EQ(HashLine(replay.out), recorded) << replay.out;
}

TEST_F(RecordReplayTest, AReplayThatTakesAnotherWayFails) {
  nlohmann::json file = ReadJson(File());
  ASSERT_FALSE(file.is_discarded());
  auto& touches = file["touches"]["m_InputSnapShots"];
  // Keeps the first half of the touches, rounded down: of 9 snapshots, 4 stay and 5 go. The file
  // is still a valid recording, so it is played, and the difference is found only by the result,
  // with exit code 1 instead of 2.
  touches.erase(touches.begin() + static_cast<long>(touches.size() / 2), touches.end());
  const auto edited = m_Dir.Write("half.rec", file.dump());
  CommandRun replay = RunStraddle("--headless --replay " + edited.string() + " --store " + Store());
  EXPECT_EQ(replay.exitCode, 1) << replay.out;
  EXPECT_NE(replay.out.find("the replay went another way than the recording"), std::string::npos) << replay.out;
}

// Each is refused with one line naming the file, exit 2, before any frame.
TEST_F(RecordReplayTest, WhatIsNotARecordingOfThisVersionIsRefusedWithOneLine) {
  const nlohmann::json good = ReadJson(File());
  // Gives the text of the good recording with one key changed, or removed when the value is null.
  // It works on a copy, so the cases do not affect each other.
  auto with = [&](const char* key, nlohmann::json value) {
    nlohmann::json edited = good;
    if (value.is_null())
      edited.erase(key);
    else
      edited[key] = std::move(value);
    return edited.dump();
  };
  nlohmann::json backwards = good;
  // The first snapshot is moved far past those that follow, so the times run backwards after it.
  backwards["touches"]["m_InputSnapShots"][0]["m_TimeFrame"] = 1e6;
  // 4294967297 is 2^32 + 1 and would pass as level 1 if cut to 32 bits. Flipping the lowest bit of
  // the seed gives a number that is certain to differ from the recorded one.
  const struct {
    const char* name;
    std::string content;
    const char* says;
  } cases[] = {
      {"other-version", with("version", "0.0.1"), "was recorded by version 0.0.1, this is "},
      {"not-json", "{\"version\": ", "is not a recording"},
      {"no-level", with("level", nullptr), "level, seed, frames, outcome, hash and touches are needed"},
      {"level-zero", with("level", 0), "level or seed out of range"},
      {"huge-level", with("level", 4294967297LL), "level or seed out of range"},
      {"other-seed", with("seed", good["seed"].get<int>() ^ 1), "was recorded with seed"},
      {"times-go-back", backwards.dump(), "touches: "},
  };
  for (const auto& c : cases) {
    const auto file = m_Dir.Write(std::string(c.name) + ".rec", c.content);
    CommandRun replay = RunStraddle("--headless --replay " + file.string() + " --store " + Store());
    EXPECT_EQ(replay.exitCode, 2) << c.name << "\n" << replay.out;
    EXPECT_NE(replay.out.find(c.says), std::string::npos) << c.name << "\n" << replay.out;
    EXPECT_NE(replay.out.find(file.string()), std::string::npos) << c.name << "\n" << replay.out;
    EXPECT_EQ(replay.out.find("level 2:"), std::string::npos) << c.name << ": nothing is played\n" << replay.out;
  }
  // A file that does not exist has its own message, apart from one that exists but is not a
  // recording.
  CommandRun missing = RunStraddle("--headless --replay " + (m_Dir / "absent.rec").string() + " --store " + Store());
  EXPECT_EQ(missing.exitCode, 2) << missing.out;
  EXPECT_NE(missing.out.find("cannot read"), std::string::npos) << missing.out;
  // Recording and replaying exclude each other, so asking for both is refused even though the
  // replay file is good.
  CommandRun both = RunStraddle("--headless --record a.rec --replay " + File());
  EXPECT_EQ(both.exitCode, 2) << both.out;
}

}  // namespace
