// straddle-terrain: generates a terrain mesh offline (see --help).
#include <iostream>
#include <string_view>
#include <vector>

#include "tools/TerrainCommand.h"

int main(int _Argc, char** _Argv) {
  const std::vector<std::string_view> args(_Argv + 1, _Argv + _Argc);
  return tools::RunTerrainCommand(args, std::cout, std::cerr);
}
