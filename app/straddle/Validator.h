#pragma once
// Validator: straddle --validate [--assets DIR]. What a content author runs
// before shipping: every authored asset is loaded the way the game loads it
// and every problem is printed as "file: field: what" (exit 1 if any).
//
//   every JSON file parses (within the depth the loader allows)
//   the scene list names scenes that exist, and each scene builds
//   every template builds, its fields read and its references resolve
//     (under an inactive holder, so no component runs)
//   the level manager's pattern folders exist and hold patterns; each
//     pattern has a Pattern root with a sound level range and elements;
//     every level from 2 to c_LevelsChecked admits at least one pattern
//   each pattern is played alone, as the only pattern of a level, by the
//     bot, which must win it
//
// Errors the game logs while doing so are problems too.

#include <filesystem>
#include <string>
#include <vector>

namespace straddle {

struct CommandLine;

class Validator {
public:
  static constexpr int c_LevelsChecked = 200;

  explicit Validator(std::filesystem::path root) : m_Root(std::move(root)) {}

  // Every check; the problems, one line each, in the order found.
  std::vector<std::string> Run(bool playPatterns = true);

  int FilesRead() const { return static_cast<int>(m_JsonFiles.size()); }
  int TemplatesBuilt() const { return m_TemplatesBuilt; }
  int PatternsPlayed() const { return m_PatternsPlayed; }

private:
  void CheckFiles();
  void CheckScenes();
  void CheckTemplates();
  void CheckPatterns();
  void PlayPatterns();
  void Problem(const std::string& file, const std::string& field, const std::string& what);
  void Add(std::string line);  // once: the same line found twice is one problem

  std::filesystem::path m_Root;
  std::vector<std::string> m_JsonFiles;  // asset paths without extension, sorted
  std::vector<std::string> m_Patterns;   // asset paths of the patterns the level manager draws from
  std::vector<std::string> m_Problems;
  int m_TemplatesBuilt = 0;
  int m_PatternsPlayed = 0;
};

int RunValidate(const CommandLine& line);

}  // namespace straddle
