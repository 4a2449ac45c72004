#pragma once
// RecordedLevel: --record and --replay. A recording is one level played
// from its first frame: the touches the input recorder saw (times,
// states, positions), the level, its seed, the game's version, and a hash
// of every frame's state from the start to the level's end.
//
//   {"version": "0.1.0", "level": 2, "seed": 846930886, "outcome": "SUCCESS",
//    "frames": 812, "hash": "5f0c...", "touches": {"m_InputSnapShots": [...]}}
//
// Recording starts the level at once (no menu tap) and ends at its result;
// a replay starts the same level the same way, feeds the touches back
// through the recorder and folds the same hash, so a replay that took
// another way shows a different hash. Both print
//
//   level 2: SUCCESS hash 5f0c... frames 812
//
// A recording from another version, or one that is not readable, is
// refused with one line (exit 2); a replay whose hash differs from the
// recording's exits 1.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "input/InputSnapshot.h"

namespace engine {
class App;
}

namespace straddle {

struct CommandLine;

struct Recording {
  std::string version;
  int level = 1;
  int seed = 0;
  std::string outcome;
  long frames = 0;
  std::string hash;
  std::vector<InputSnapshot> touches;

  // A recording larger than this is refused unread.
  static constexpr uintmax_t c_MaxFileBytes = 64u * 1024u * 1024u;

  bool Write(const std::filesystem::path& file, std::string& error) const;
  // Nothing, with the reason in error, when the file is unreadable, malformed
  // or made by another version.
  static std::optional<Recording> Read(const std::filesystem::path& file, std::string& error);
};

// The game's version, as recordings carry it.
const char* GameVersion();

class RecordedLevel {
public:
  // line names the file (--record or --replay); it must outlive this.
  explicit RecordedLevel(const CommandLine& line);

  // Before the game starts. Replay: reads the file and stores its level.
  // False, with the one line already printed, when the file is refused.
  bool Prepare(engine::App& app);
  // Whether the game scene is up; Begin comes one frame after that, when
  // its phase machine has started.
  static bool SceneIsUp();
  // Then: the level begins, recording or replaying. False,
  // with one line printed, when a replay's seed is not what these assets give.
  bool Begin(engine::App& app);
  // After every frame: folds it into the hash and notices the level's end.
  void AfterFrame();
  bool Ended() const { return m_Ended; }
  // Prints the level's line; writes the recording, or compares the replay
  // with it. The exit code of the session.
  int Finish();

private:
  void Fold(uint64_t value);

  const CommandLine& m_Line;
  bool m_Replaying = false;
  Recording m_Recorded;  // the file read, when replaying
  int m_StartLevel = 1;
  bool m_Ended = false;
  std::string m_Outcome;
  long m_Frames = 0;
  uint64_t m_Hash = 1469598103934665603ull;  // FNV-1a offset basis
};

}  // namespace straddle
