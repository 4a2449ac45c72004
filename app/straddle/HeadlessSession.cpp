/*
 * Runs the game without a window from start to exit code. RunHeadless builds the driver, starts
 * the game and then takes one of three paths: a recorded level, the bot, or a plain count of
 * frames. The last two go on to the optional screenshot and state print, while a recorded run
 * returns its own exit code first.
 */
#include <cstdio>
#include <iostream>
#include <string>

#include "AutoPilot.h"
#include "RecordedLevel.h"
#include "SavedProgress.h"
#include "ScreenshotCapture.h"
#include "Session.h"
#include "engine/platform/headless/HeadlessDriver.h"

namespace straddle {
namespace {

// A level lasts well under this; a run that reaches it is stuck.
constexpr long c_MaxFramesPerLevel = 60L * 60L * 5L;

void PrintResult(const AutoPilot::LevelResult& result) {
  std::printf("%s\n", LevelResultLine(result).c_str());
  std::fflush(stdout);
}

// --record and --replay: one level from its first frame to its result.
int PlayRecorded(HeadlessDriver& driver, const CommandLine& line, RecordedLevel& recorded) {
  App& app = driver.GetApp();
  // Waits at most 600 frames for the scene, then steps once more before the recording or playback
  // begins.
  for (int i = 0; i < 600 && !RecordedLevel::SceneIsUp(); ++i) driver.Step();
  driver.Step();
  if (!recorded.Begin(app)) return 2;
  const long budget = line.frames.value_or(c_MaxFramesPerLevel);
  // On a replay the bot stays out even with --autoplay.
  if (line.autoplay && line.replay.empty()) {
    AutoPilot pilot(driver, line.miss, PrintResult);
    pilot.SetAfterFrame([&] { recorded.AfterFrame(); });
    pilot.Play(1, budget);
  } else {
    for (long i = 0; i < budget && !recorded.Ended() && !app.IsQuitting(); ++i) {
      driver.Step();
      recorded.AfterFrame();
    }
  }
  const int exitCode = recorded.Finish();
  if (line.printSaves) std::printf("%s\n", SavedProgressLine(app).c_str());
  return ExitCodeOf(app, exitCode);
}

}  // namespace

int RunHeadless(const CommandLine& line) {
  // Without --window the run keeps the driver's phone-sized screen, the one the bot's golden run was recorded at.
  engine::HeadlessOptions options{.assetRoot = line.assets, .storeFile = line.store};
  // Testing the width is enough, since the parser sets both sides together or neither.
  if (line.windowWidth > 0) {
    options.screenWidth = line.windowWidth;
    options.screenHeight = line.windowHeight;
  }
  HeadlessDriver driver(options);
  App& app = driver.GetApp();
  RecordedLevel recorded(line);
  const bool isRecorded = !line.record.empty() || !line.replay.empty();
  // Prepare has to come before StartGame, and its failure ends the run with 2 before the game
  // starts.
  if (isRecorded && !recorded.Prepare(app)) return 2;
  if (!StartGame(app, line)) return ExitCodeOf(app, 1);
  if (line.printSaves) {
    std::printf("%s\n", SavedProgressLine(app).c_str());
    std::fflush(stdout);
  }
  if (isRecorded) return PlayRecorded(driver, line, recorded);
  int exitCode = 0;
  if (line.autoplay) {
    const AutoPilot::Options options{.miss = line.miss, .stopMultiplier = line.botMultiplier};
    AutoPilot pilot(driver, options, [&](const AutoPilot::LevelResult& result) {
      PrintResult(result);
      if (line.printSaves) {
        std::printf("%s\n", SavedProgressLine(app).c_str());
        std::fflush(stdout);
      }
    });
    // The budget covers the whole run: three levels get 3 * 18000 = 54000 frames, while --frames
    // replaces the total.
    long budget = line.frames.value_or(c_MaxFramesPerLevel * line.levels);
    int ended = pilot.Play(line.levels, budget);
    // Ending early counts as stuck only without --frames, where running out of frames is expected,
    // and only if the app has not set an exit code itself.
    if (ended < line.levels && !line.frames && app.ExitCode() == 0) {
      std::fprintf(stderr, "straddle: the bot got stuck after %d of %d levels\n", ended, line.levels);
      exitCode = 1;
    }
  } else {
    const long frames = line.frames.value_or(line.screenshot.empty() ? 600 : 1);
    for (long i = 0; i < frames && !app.IsQuitting(); ++i) app.RunFrame();
  }
  // A failed capture changes the exit code but does not keep the state from being printed.
  if (!line.screenshot.empty() && !CaptureOffscreen(app, line.screenshot)) exitCode = 1;
  if (line.printState)
    std::cout << GameState(app).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  return ExitCodeOf(app, exitCode);
}

}  // namespace straddle
