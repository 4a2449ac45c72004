#pragma once
// What the fuzz targets share: a scratch folder of the process and writing
// an input to a file there. The targets silence the engine's log at start:
// a fuzzer would spend its time printing the lines bad input is meant to cause.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace fuzz_support {

// A fresh folder under $TMPDIR for this process, removed at exit.
const std::filesystem::path& ScratchDir();
void WriteFile(const std::filesystem::path& file, std::string_view bytes);
inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz_support
