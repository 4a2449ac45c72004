#pragma once
// CommandLine: the options of the straddle command.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace straddle {

struct CommandLine {
  bool help = false;
  bool headless = false;
  bool autoplay = false;
  bool miss = false;
  int botMultiplier = 0;  // with --autoplay: stop the end ride at about this multiplier and shop
  bool printState = false;
  bool checkLayout = false;      // every screen state at four phone shapes; findings, exit code
  bool dev = false;              // a development build: the input recorder's overlay shows
  bool printSaves = false;       // print the stored progress at start and after every level
  bool validate = false;         // check the asset folder instead of playing
  std::filesystem::path record;  // write the touches of the level played to this file
  std::filesystem::path replay;  // play a recorded level back from this file
  std::optional<int> level;      // stored as the level to play before starting
  int levels = 1;                // how many levels the bot plays in a row
  std::optional<long> frames;    // stop after this many frames
  std::filesystem::path store;   // the save file
  std::filesystem::path assets;
  std::filesystem::path screenshot;  // written after the last frame (--frames, default 1)
  // With --check-layout: one picture per state and shape in this folder, and
  // only the states whose "screen, name" holds the text in only.
  std::filesystem::path screenshots;
  std::string only;
  int windowWidth = 0;  // 0: the window's default size
  int windowHeight = 0;
  std::string error;  // set when the arguments are not understood

  static CommandLine Parse(const std::vector<std::string>& args);
  static std::string Usage();
  // The user's data folder: $XDG_DATA_HOME/straddle, else ~/.local/share/straddle.
  static std::filesystem::path DefaultStoreFile();
};

}  // namespace straddle
