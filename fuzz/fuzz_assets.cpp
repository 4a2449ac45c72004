// The asset loader on a whole asset tree: one file of a copy of assets/ is
// replaced by the input, then the game scene is built on that tree at a
// level between 1 and 12 (so that different patterns' level ranges admit
// them) and runs its first frames. The input is "<asset file>\n<its new content>";
// a name that is not in the tree picks a file by the content's hash.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/Log.h"
#include "engine/App.h"
#include "engine/Store.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/SaveManager.h"

namespace {

struct Tree {
  std::filesystem::path root;
  std::vector<std::string> files;            // relative, sorted
  std::map<std::string, std::string> texts;  // the original contents
};

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Tree& TheTree() {
  static Tree tree = [] {
    Tree made;
    made.root = fuzz_support::ScratchDir() / "assets";
    std::filesystem::copy(STRADDLE_ASSET_ROOT, made.root, std::filesystem::copy_options::recursive);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(made.root)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
      std::string relative = entry.path().lexically_relative(made.root).generic_string();
      made.texts[relative] = ReadAll(entry.path());
      made.files.push_back(relative);
    }
    std::sort(made.files.begin(), made.files.end());
    return made;
  }();
  return tree;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsoleEnabled(false);
  TheTree();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Tree& tree = TheTree();
  std::string_view input = fuzz_support::AsText(data, size);
  const size_t newline = input.find('\n');
  std::string name(newline == std::string_view::npos ? std::string_view() : input.substr(0, newline));
  std::string_view content = newline == std::string_view::npos ? input : input.substr(newline + 1);
  const size_t hash = std::hash<std::string_view>{}(content);
  if (!tree.texts.count(name)) name = tree.files[hash % tree.files.size()];

  fuzz_support::WriteFile(tree.root / name, content);
  {
    engine::HeadlessDriver driver({.assetRoot = tree.root});
    driver.GetApp().Store().SetInt(straddle::SaveManager::c_LevelSaveKey, 1 + static_cast<int>(hash % 12));
    if (driver.LoadScene("Game")) driver.Step(3);
  }
  fuzz_support::WriteFile(tree.root / name, tree.texts[name]);
  return 0;
}
