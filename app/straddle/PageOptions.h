#pragma once
// PageOptions: the options of the browser page, from its address's query
// ("?level=3&autoplay=1&levels=5&store=test"). A value that is not
// understood keeps the default and is named in problems; nothing fails.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace straddle {

struct PageOptions {
  static constexpr int c_MaxLevel = 100000;
  static constexpr int c_MaxLevels = 1000;
  static constexpr std::size_t c_MaxStoreName = 64;

  std::optional<int> level;        // level=N, 1..c_MaxLevel
  bool autoplay = false;           // autoplay=1
  int levels = 1;                  // levels=K, 1..c_MaxLevels
  std::string store = "straddle";  // store=NAME: letters, digits, '-' and '_'
  bool miss = false;               // miss=1
  bool dev = false;                // dev=1
  std::vector<std::string> problems;

  // query: the address's search part, with or without the leading '?'.
  static PageOptions Parse(std::string_view query);
};

}  // namespace straddle
