#pragma once
// Sessions: the ways the straddle command runs the game.
//
//   RunHeadless   fixed step, no window; the bot may play (tests, CI, benchmarks)
//   RunWindow     a desktop window (SDL2 + OpenGL ES 3)
// Each returns the process exit code.

#include "CommandLine.h"

namespace straddle {

int RunHeadless(const CommandLine& _Line);
int RunWindow(const CommandLine& _Line);

}  // namespace straddle
