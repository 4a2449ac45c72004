/*
 * ScratchDir builds its folder on the first call and keeps it in a function-local static, so later
 * calls return the same path and a normal exit deletes it.
 */
#include "FuzzSupport.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>


namespace fuzz_support {
namespace {

struct Scratch {
  std::filesystem::path dir;
  Scratch() {
    const char* tmp = std::getenv("TMPDIR");
    dir = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / ("straddle-fuzz-" + std::to_string(getpid()));
    // A killed process skips the destructor, and its id can be reused.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~Scratch() {
    // The error_code overload reports failure without throwing from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

}  // namespace

const std::filesystem::path& ScratchDir() {
  static Scratch scratch;
  return scratch.dir;
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzz_support
