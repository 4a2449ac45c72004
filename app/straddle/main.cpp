// straddle: the game. Without --headless it opens a window; headless runs
// use the fixed step and may let the bot play.

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "LayoutCheck.h"
#include "Session.h"
#include "Validator.h"

using namespace straddle;

int main(int argc, char** argv) {
  CommandLine line = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
  if (!line.error.empty()) {
    std::fprintf(stderr, "straddle: %s\n%s", line.error.c_str(), CommandLine::Usage().c_str());
    return 2;
  }
  if (line.help) {
    std::cout << CommandLine::Usage();
    return 0;
  }
  if (line.checkLayout) return RunLayoutCheck(line);
  if (line.validate) return RunValidate(line);
  return line.headless ? RunHeadless(line) : RunWindow(line);
}
