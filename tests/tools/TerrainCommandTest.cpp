// The straddle-terrain command line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "TerrainTestSupport.h"
#include "tools/TerrainCommand.h"

namespace {

using namespace terrain_test;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::StartsWith;

// Runs the terrain command in process, with string streams in place of the console, and checks
// exit code, output and error text together. A bad command line must exit with 2, an output that
// cannot be written with 1, and a successful run with 0. Successful runs that write a mesh are
// checked by reading the file back and comparing its counts with the printed summary.
struct CommandRun {
  int m_Code;
  std::string m_Out;
  std::string m_Err;
};

CommandRun RunCommand(std::vector<std::string> args) {
  // The views point into the strings of args, which is taken by value and so outlives the call
  // below.
  const std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out;
  std::ostringstream err;
  const int code = tools::RunTerrainCommand(views, out, err);
  return {code, out.str(), err.str()};
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  // The empty braces make the end-of-stream iterator. A file that cannot be opened reads as an
  // empty string.
  return {std::istreambuf_iterator<char>(file), {}};
}

long CountLinesStartingWith(const std::string& text, const std::string& prefix) {
  std::istringstream lines(text);
  long count = 0;
  // The match is tried only at the start of the line. The prefix needs its trailing space: "v "
  // skips the "vt" and "vn" lines that "v" alone would count.
  for (std::string line; std::getline(lines, line);) count += line.rfind(prefix, 0) == 0 ? 1 : 0;
  return count;
}

struct BadCase {
  const char* m_Name;
  std::vector<std::string> m_Args;
  const char* m_Message;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const BadCase& testCase, std::ostream* out) { *out << testCase.m_Name; }

class TerrainCommandErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(TerrainCommandErrors, PrintOneLineAndExitWithTwo) {
  std::vector<std::string> args = GetParam().m_Args;
  // Cases that don't test the output get a valid one appended. In MissingValue this puts
  // "--output" right after "--seed", and the test expects it not to be taken as the seed's value,
  // while "-1" in NegativeDistance must be accepted as a value.
  if (std::find(args.begin(), args.end(), "--output") == args.end()) {
    args.insert(args.end(), {"--output", TempPath("never_written.obj")});
  }
  const CommandRun run = RunCommand(args);
  EXPECT_EQ(run.m_Code, 2);
  EXPECT_THAT(run.m_Out, IsEmpty());
  EXPECT_THAT(run.m_Err, AllOf(StartsWith("straddle-terrain: "), HasSubstr(GetParam().m_Message)));
  EXPECT_EQ(std::count(run.m_Err.begin(), run.m_Err.end(), '\n'), 1);
}

const std::string c_Garbage = [] {
  const std::string path = TempPath("garbage.png");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before its path is handed out.
  std::ofstream(path) << "no picture here";
  return path;
}();

// Only the signature and the header: a small file that declares 20000x20000 grey pixels, which
// the decoder alone would take on (1.6 GB as RGBA, four times that as colours).
const std::string c_HugePng = [] {
  const std::string path = TempPath("huge.png");
  // Sizes are stored high byte first: 0x4E20 is 78 * 256 + 32 = 20000. No pixel data follows, so
  // the size in the expected message can come only from the header.
  const unsigned char bytes[] = {0x89, 'P', 'N',  'G',  '\r', '\n', 0x1A, '\n',      // signature
                                 0,    0,   0,    13,   'I',  'H',  'D',  'R',       // IHDR, 13 bytes
                                 0,    0,   0x4E, 0x20, 0,    0,    0x4E, 0x20,      // 20000 x 20000
                                 8,    0,   0,    0,    0,    0,    0,    0,    0};  // grey, 8 bits, CRC
  // Binary mode keeps the line-ending bytes of the signature unchanged, and the explicit length is
  // needed because the data contains zero bytes.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof(bytes));
  return path;
}();

INSTANTIATE_TEST_SUITE_P(
    Cases, TerrainCommandErrors,
    ::testing::Values(BadCase{"UnknownOption", {"--colour", "red"}, "unknown option '--colour'"},
                      BadCase{"MissingValue", {"--seed"}, "--seed needs a value"},
                      BadCase{"NotANumber", {"--height", "tall"}, "'tall' is not a finite number"},
                      BadCase{"TrailingCharacters", {"--height=3m"}, "'3m' is not a finite number"},
                      BadCase{"NotFinite", {"--noise-scale", "inf"}, "not a finite number"},
                      BadCase{"BadSize", {"--size", "64by32"}, "not a size"},
                      BadCase{"ZeroSize", {"--size", "0x8"}, "--size must be above 0"},
                      BadCase{"NegativeDistance", {"--vertex-distance", "-1"}, "--vertex-distance must be above 0"},
                      BadCase{"TooManyCells", {"--size", "5000", "--vertex-distance", "1"}, "more than 1024 cells"},
                      BadCase{"UnknownFormat", {"--output", "terrain.fbx"}, "must end in .obj or .gltf"},
                      BadCase{"MissingHeightMap", {"--height-map", "/nonexistent/map.png"}, "cannot read PNG"},
                      BadCase{"HeightMapNotAPicture", {"--height-map", c_Garbage}, "cannot read PNG"},
                      BadCase{"HeightMapTooLarge", {"--height-map", c_HugePng}, "20000x20000 pixels, more than 4096"}),
    [](const auto& infoIn) { return std::string(infoIn.param.m_Name); });

TEST(TerrainCommand, HelpListsEveryOption) {
  const CommandRun run = RunCommand({"--help"});
  EXPECT_EQ(run.m_Code, 0);
  for (const char* option : {"--size", "--vertex-distance", "--noise-scale", "--height", "--seed", "--min-height",
                             "--height-map", "--output", "--help"}) {
    EXPECT_THAT(run.m_Out, HasSubstr(option));
  }
}

TEST(TerrainCommand, WritesANoiseTerrainAsObjAndSummarises) {
  const std::string path = TempPath("noise.obj");
  // Both spellings are mixed on purpose of coverage: a value as its own argument and a value
  // joined by '='.
  const CommandRun run = RunCommand({"--size", "12x8", "--vertex-distance=0.5", "--noise-scale", "0.2", "--height", "3",
                                     "--seed", "4", "--min-height", "1", "--output", path});
  ASSERT_EQ(run.m_Code, 0) << run.m_Err;
  EXPECT_THAT(run.m_Err, IsEmpty());
  // MatchesRegex must match the whole text, so the pattern ends with the newline, and the first
  // ".*" takes in the directory of the temporary file.
  EXPECT_THAT(run.m_Out, MatchesRegex("straddle-terrain: .*noise\\.obj: [0-9]+ vertices, [0-9]+ triangles, [0-9]+ "
                                      "regions \\([0-9]+ below min height\\), [0-9]+ rings, [0-9]+ holes, "
                                      "[0-9]+\\.[0-9] ms\n"));
  const std::string obj = ReadFile(path);
  EXPECT_THAT(run.m_Out, HasSubstr(std::to_string(CountLinesStartingWith(obj, "v ")) + " vertices"));
  EXPECT_THAT(run.m_Out, HasSubstr(std::to_string(CountLinesStartingWith(obj, "f ")) + " triangles"));
}

TEST(TerrainCommand, WritesAHeightMapTerrainAsGltf) {
  std::vector<unsigned char> rgba;
  // Red climbs by 16 per pixel, from 0 to 15 * 16 = 240, and so still fits in an unsigned char.
  for (int p = 0; p < 16; ++p) rgba.insert(rgba.end(), {static_cast<unsigned char>(p * 16), 0, 0, 255});
  const std::string map = WritePng("ramp.png", 4, 4, rgba);
  const std::string path = TempPath("map.gltf");
  const CommandRun run = RunCommand({"--height-map", map, "--size", "6", "--output", path});
  ASSERT_EQ(run.m_Code, 0) << run.m_Err;
  const nlohmann::json gltf = nlohmann::json::parse(ReadFile(path));
  EXPECT_EQ(gltf["asset"]["version"], "2.0");
  // This relies on accessor 0 holding one entry per vertex; if the writer put the indices first,
  // the count would be of something else.
  EXPECT_THAT(run.m_Out, HasSubstr(std::to_string(gltf["accessors"][0]["count"].get<int>()) + " vertices"));
}

TEST(TerrainCommand, AnOutputThatCannotBeWrittenExitsWithOne) {
  // The options themselves are valid here, so the failure belongs to writing and gives 1 rather
  // than 2.
  const CommandRun run = RunCommand({"--size", "4", "--output", "/nonexistent/dir/terrain.obj"});
  EXPECT_EQ(run.m_Code, 1);
  EXPECT_THAT(run.m_Err, HasSubstr("cannot write '/nonexistent/dir/terrain.obj'"));
}

}  // namespace
