#pragma once
// Sessions: the ways the straddle command runs the game.
//
//   RunHeadless   fixed step, no window; the bot may play (tests, CI, benchmarks)
//   RunWindow     a desktop window (SDL2 + OpenGL ES 3)
// (The browser page has its own entry point, WebMain.cpp, over the same parts.)
// Each returns the process exit code.

#include <string>

#include <nlohmann/json.hpp>

#include "AutoPilot.h"
#include "CommandLine.h"

namespace engine {
class App;
}

namespace straddle {

// Stores the level asked for on the command line, then loads the first scene.
// False (with one line on stderr) when there is no scene to start or it failed
// to build; ExitCodeOf then says what the process returns.
bool StartGame(engine::App& app, const CommandLine& line);

// The app's own exit code when content failed, else fallback.
int ExitCodeOf(const engine::App& app, int fallback);

// The run's state as one object: phase, level, currency, endMultiplier,
// levelCurrency, ragdoll, frames (headless --print-state, the page's
// window.straddle.state()).
nlohmann::json GameState(engine::App& app);
// The one line a level ended by the bot prints, the same on every platform:
// "level N: SUCCESS currency C multiplier xM frames F elements K,...".
std::string LevelResultLine(const AutoPilot::LevelResult& result);

int RunHeadless(const CommandLine& line);
int RunWindow(const CommandLine& line);

}  // namespace straddle
