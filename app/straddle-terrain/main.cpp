// straddle-terrain: generates a terrain mesh offline (see --help).
#include <iostream>
#include <string_view>
#include <vector>

#include "tools/TerrainCommand.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  return tools::RunTerrainCommand(args, std::cout, std::cerr);
}
