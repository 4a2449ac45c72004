/*
 * Turns the argument list into a CommandLine value in one left-to-right pass and builds the help
 * text. Parse fills in defaults, lets options overwrite them, then checks the combinations that
 * depend on more than one option. The first problem found is put as a sentence into error and ends
 * the pass, so a caller has to look at error before it uses the other fields. Parse and Usage take
 * the default save path from the same function, so the help shows the path a run without --store
 * gets.
 */
#include "CommandLine.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>

namespace straddle {
namespace {

// The whole text as a decimal number; false for anything else, a value past long's range included.
bool ParseNumber(const std::string& text, long& out) {
  long value = 0;
  const char* end = text.data() + text.size();
  // from_chars stops at the first character it cannot use, so "12ab" leaves stop at the 'a', short
  // of end, and is refused. It takes a minus sign but no plus sign and no leading space. out is
  // written only on success.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return false;
  out = value;
  return true;
}

// "540x960": both sides at least 64 pixels.
bool ParseSize(const std::string& text, int& width, int& height) {
  // "540x960" splits at index 3 into "540" and "960". In "540x960x2" the second part is "960x2",
  // which ParseNumber refuses.
  const size_t x = text.find('x');
  long w = 0, h = 0;
  if (x == std::string::npos || !ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
  // The upper limit of 16384 also guarantees that the casts to int below lose nothing. A refused
  // size leaves width and height as they were.
  if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
  CommandLine line;
  // Set before the loop so that --assets and --store simply overwrite them; a repeated option
  // keeps its last value.
  line.assets = STRADDLE_ASSET_ROOT;
  line.store = DefaultStoreFile();
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves i on to the option's value, so the loop does not read it again as an option. The next
    // argument is taken as it stands, even when it starts with dashes. On null, error is already
    // set and the caller only has to break.
    auto value = [&](const char* name) -> const std::string* {
      if (i + 1 >= args.size()) {
        line.error = std::string(name) + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    // Refused rather than cut down: 4294967297 must not become 1.
    auto number = [&](const char* name, long min, long max, long& out) {
      const std::string* text = value(name);
      if (!text) return false;
      // ParseNumber may already have written an out-of-range value to out. That is why callers
      // pass the local n and copy it into line only after a true result.
      if (!ParseNumber(*text, out) || out < min || out > max) {
        line.error =
            std::string(name) + " takes a whole number from " + std::to_string(min) + " to " + std::to_string(max);
        return false;
      }
      return true;
    };
    long n = 0;
    if (arg == "--help" || arg == "-h") {
      line.help = true;
    } else if (arg == "--headless") {
      line.headless = true;
    } else if (arg == "--autoplay") {
      line.autoplay = true;
    } else if (arg == "--miss") {
      line.miss = true;
    } else if (arg == "--print-state") {
      line.printState = true;
    } else if (arg == "--check-layout") {
      line.checkLayout = true;
    } else if (arg == "--dev") {
      line.dev = true;
    } else if (arg == "--print-saves") {
      line.printSaves = true;
    } else if (arg == "--validate") {
      line.validate = true;
    } else if (arg == "--record" || arg == "--replay") {
      // arg still refers to the option itself after value has moved i, so the comparison below can
      // tell which of the two fields to fill.
      const std::string* file = value(arg.c_str());
      if (!file) break;
      (arg == "--record" ? line.record : line.replay) = *file;
    } else if (arg == "--level") {
      if (!number("--level", 1, INT_MAX, n)) break;
      line.level = static_cast<int>(n);
    } else if (arg == "--levels") {
      if (!number("--levels", 1, INT_MAX, n)) break;
      line.levels = static_cast<int>(n);
    } else if (arg == "--bot-multiplier") {
      if (!number("--bot-multiplier", 1, LONG_MAX, n)) break;
      // Large values are capped here, not refused: 5000 becomes 1000. The cap comes before the
      // cast, so the long always fits an int.
      line.botMultiplier = static_cast<int>(std::min(n, 1000L));
    } else if (arg == "--frames") {
      if (!number("--frames", 0, LONG_MAX, n)) break;
      line.frames = n;
    } else if (arg == "--store") {
      const std::string* file = value("--store");
      if (!file) break;
      line.store = *file;
    } else if (arg == "--screenshot") {
      const std::string* file = value("--screenshot");
      if (!file) break;
      line.screenshot = *file;
    } else if (arg == "--screenshots") {
      const std::string* folder = value("--screenshots");
      if (!folder) break;
      line.screenshots = *folder;
    } else if (arg == "--only") {
      const std::string* text = value("--only");
      if (!text) break;
      line.only = *text;
    } else if (arg == "--window") {
      const std::string* size = value("--window");
      if (!size) break;
      if (!ParseSize(*size, line.windowWidth, line.windowHeight)) {
        line.error = "--window takes WIDTHxHEIGHT, e.g. 540x960";
        break;
      }
    } else if (arg == "--assets") {
      const std::string* folder = value("--assets");
      if (!folder) break;
      line.assets = *folder;
    } else {
      line.error = "unknown option '" + arg + "'";
      break;
    }
  }
  // These checks wait until the loop is done because the options may come in either order. Both
  // test error first, so an earlier message is not replaced.
  if (line.error.empty() && !line.record.empty() && !line.replay.empty())
    line.error = "--record and --replay cannot be used together";
  if (line.error.empty() && !line.checkLayout && (!line.screenshots.empty() || !line.only.empty()))
    line.error = std::string(line.screenshots.empty() ? "--only" : "--screenshots") + " needs --check-layout";
  return line;
}

std::string CommandLine::Usage() {
  return "usage: straddle [options]\n"
         "  --headless        run without a window (fixed 60 fps step)\n"
         "  --autoplay        a bot plays, swiping like a finger\n"
         "  --miss            the bot misses on purpose\n"
         "  --level N         store N as the level to play, then start\n"
         "  --levels K        play K levels in a row (with --autoplay)\n"
         "  --bot-multiplier M  the bot stops the end ride at about xM and buys skins when it can;\n"
         "                    each level's line adds what it bought\n"
         "  --frames N        stop after N frames\n"
         "  --print-state     print the final state as JSON\n"
         "  --check-layout    headless: every screen in every state at 9:16, 9:19.5, 9:21 and 3:4 (the width\n"
         "                    of --window, default 1080); prints overlaps, texts that do not fit, widgets\n"
         "                    outside the safe area and texts under 3:1 contrast; exit code 1 on any finding\n"
         "  --screenshots DIR with --check-layout: also draw each state at each shape off screen into DIR as PNG\n"
         "  --only TEXT       with --check-layout: only the states whose \"screen, name\" holds TEXT\n"
         "  --print-saves     print the stored progress at start and after every level\n"
         "  --validate        check every asset of the asset folder, print each problem, exit 1 if any\n"
         "  --record FILE     record the touches of the level played (started at once) to FILE\n"
         "  --replay FILE     play a recorded level back (prints the same level hash as the recording)\n"
         "  --dev             development build: the input recorder (record, stop, replay) and the frame-rate "
         "read-out\n"
         "  --store FILE      the save file (default: " +
         DefaultStoreFile().string() +
         ")\n"
         "  --assets DIR      the asset folder\n"
         "  --window WxH      the window's size (default 540x960); with --headless the screen's (1080x1920)\n"
         "  --screenshot FILE write the last frame (--frames, default 1) as PNG, then exit\n"
         "  --help            this text\n";
}

std::filesystem::path CommandLine::DefaultStoreFile() {
  // A variable that is set but empty counts as unset. With XDG_DATA_HOME=/data the result is
  // /data/straddle/save.db; with neither variable the file is relative to the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "straddle/save.db";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local/share/straddle/save.db";
  return "straddle-save.db";
}

}  // namespace straddle
