/*
 * Records one played level to a file, or replays such a file and checks that the game runs the
 * same way. Prepare comes before the scene loads, as it stores the level and touches the scene
 * will use; once SceneIsUp holds, Begin starts the recorder, AfterFrame folds the frame's game
 * state into a running hash, and Finish writes or compares. Recording and replay pass through the
 * same folding code, so equal hashes and frame counts mean that the replay followed the recording.
 */
#include "RecordedLevel.h"

#include <bit>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "CommandLine.h"
#include "engine/App.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "framework/FSMManager.h"
#include "framework/SaveManager.h"
#include "input/InputRecordManager.h"
#include "input/InputRecordSave.h"
#include "level/GameManager.h"
#include "level/SeedData.h"
#include "level/SeedManager.h"
#include "player/Player.h"

namespace straddle {
namespace {

// The seed the level is generated with (the level's slot of the seed list).
int LevelSeed(int level) {
  SeedManager* seeds = SeedManager::Instance();
  // Without a seed list the seed is 0, for recording and replay alike.
  if (!seeds || !seeds->m_SeedData || seeds->m_SeedData->m_LevelSeeds.empty()) return 0;
  const int count = static_cast<int>(seeds->m_SeedData->m_LevelSeeds.size());
  // The doubled remainder keeps the index in range for a negative level too: with 10 seeds, level
  // -1 gives -1, then 9, then 9.
  return seeds->m_SeedData->m_LevelSeeds[((level % count) + count) % count];
}

std::string Hex(uint64_t value) {
  // Sixteen digits and the terminating zero. The fixed width, zeros included, lets two hashes be
  // compared as strings.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

const char* GameVersion() { return STRADDLE_VERSION; }

bool Recording::Write(const std::filesystem::path& file, std::string& error) const {
  InputSnapshotsList list;
  list.m_InputSnapShots = touches;
  // The touches are parsed back from their own serializer's text, so that they nest as JSON and
  // not as one quoted string.
  nlohmann::json json = {{"version", version},
                         {"level", level},
                         {"seed", seed},
                         {"outcome", outcome},
                         {"frames", frames},
                         {"hash", hash},
                         {"touches", nlohmann::json::parse(InputRecordSave::ToJson(list))}};
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << json.dump() << "\n";
  // Closing before the test flushes the buffer, so that a full disk is noticed here and reported.
  out.close();
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

// Checks from cheap to costly and stops at the first failure, with the reason in error: size, JSON
// and version, then the fields, their ranges and the touches.
std::optional<Recording> Recording::Read(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) {
    error = "cannot read " + file.string();
    return std::nullopt;
  }
  // Tested before reading, so that an oversized file is not pulled into memory.
  if (size > c_MaxFileBytes) {
    error = file.string() + " is too large to be a recording";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // The false turns exceptions off; bad JSON comes back as a discarded value, tested below.
  nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
  auto isInt = [](const nlohmann::json& v) { return v.is_number_integer(); };
  if (json.is_discarded() || !json.is_object() || !json.contains("version") || !json["version"].is_string()) {
    error = file.string() + " is not a recording";
    return std::nullopt;
  }
  Recording recording;
  recording.version = json["version"].get<std::string>();
  // Another version may play the same touches differently, so its recording is refused and not
  // replayed to a confusing mismatch.
  if (recording.version != GameVersion()) {
    error = file.string() + " was recorded by version " + recording.version + ", this is " + GameVersion();
    return std::nullopt;
  }
  const auto level = json.find("level");
  const auto seed = json.find("seed");
  const auto frames = json.find("frames");
  const auto outcome = json.find("outcome");
  const auto hash = json.find("hash");
  const auto touches = json.find("touches");
  if (level == json.end() || !isInt(*level) || seed == json.end() || !isInt(*seed) || frames == json.end() ||
      !isInt(*frames) || outcome == json.end() || !outcome->is_string() || hash == json.end() || !hash->is_string() ||
      touches == json.end()) {
    error = file.string() + " is not a recording: level, seed, frames, outcome, hash and touches are needed";
    return std::nullopt;
  }
  // Read as 64 bits, so that the range can be tested before the value is narrowed to int.
  const int64_t levelValue = level->get<int64_t>();
  if (levelValue < 1 || levelValue > INT32_MAX || seed->get<int64_t>() < INT32_MIN ||
      seed->get<int64_t>() > INT32_MAX) {
    error = file.string() + ": level or seed out of range";
    return std::nullopt;
  }
  std::string why;
  auto events = InputRecordSave::FromJson(touches->dump(), why);
  if (!events) {
    error = file.string() + ": touches: " + why;
    return std::nullopt;
  }
  recording.level = static_cast<int>(levelValue);
  recording.seed = static_cast<int>(seed->get<int64_t>());
  recording.frames = frames->get<long>();
  recording.outcome = outcome->get<std::string>();
  recording.hash = hash->get<std::string>();
  recording.touches = std::move(*events);
  return recording;
}

RecordedLevel::RecordedLevel(const CommandLine& line) : m_Line(line), m_Replaying(!line.replay.empty()) {}

bool RecordedLevel::Prepare(engine::App& app) {
  // A recording run needs no preparation: it starts from whatever level the store holds.
  if (!m_Replaying) return true;
  std::string error;
  auto recording = Recording::Read(m_Line.replay, error);
  if (!recording) {
    std::fprintf(stderr, "straddle: %s\n", error.c_str());
    return false;
  }
  m_Recorded = std::move(*recording);
  // Begin reads the level back from this same key, so both modes take their start level from the
  // store.
  app.Store().SetInt(SaveManager::c_LevelSaveKey, m_Recorded.level);
  InputSnapshotsList list;
  list.m_InputSnapShots = m_Recorded.touches;
  InputRecordSave::SaveReplay(list);
  return true;
}

bool RecordedLevel::SceneIsUp() { return FSMManager::Instance() && GameManager::Instance(); }

bool RecordedLevel::Begin(engine::App& app) {
  m_StartLevel = app.Store().GetInt(SaveManager::c_LevelSaveKey, 1);
  InputRecordManager* recorder = InputRecordManager::Instance();
  if (!recorder) {
    std::fprintf(stderr, "straddle: the scene has no input recorder\n");
    return false;
  }
  // Touches fit just the level they were made on. A changed seed list is reported here, before the
  // replay starts, and not as a hash mismatch at its end.
  if (m_Replaying && LevelSeed(m_StartLevel) != m_Recorded.seed) {
    std::fprintf(stderr, "straddle: %s was recorded with seed %d, these assets give level %d seed %d\n",
                 m_Line.replay.string().c_str(), m_Recorded.seed, m_StartLevel, LevelSeed(m_StartLevel));
    return false;
  }
  if (m_Replaying)
    recorder->Replay();
  else
    recorder->StartRecord();
  return true;
}

void RecordedLevel::Fold(uint64_t value) {
  // Takes the low byte first and eight bytes whatever the value, so the hash does not depend on
  // the machine's byte order.
  for (int i = 0; i < 8; ++i) {
    m_Hash ^= (value >> (i * 8)) & 0xffu;
    m_Hash *= 1099511628211ull;  // FNV-1a prime
  }
}

void RecordedLevel::AfterFrame() {
  if (m_Ended) return;
  ++m_Frames;
  FSMManager* fsm = FSMManager::Instance();
  const GamePhase phase = fsm ? fsm->CurrentPhase() : GamePhase::MAIN_MENU;
  // The order of the folds is part of the hash: changing it, or adding a value, makes recordings
  // made before the change fail to match.
  Fold(static_cast<uint64_t>(phase));
  if (Player* player = Player::Instance()) {
    const Vector3 p = player->GetTransform().Position();
    const Quaternion q = player->GetTransform().Rotation();
    // Folds the exact bits, with no tolerance: the smallest drift in position or rotation changes
    // the hash.
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) Fold(std::bit_cast<uint32_t>(f));
  }
  if (GameManager* game = GameManager::Instance()) {
    Fold(static_cast<uint64_t>(game->GetLevelCurrency()));
    Fold(game->m_ElementQueue.m_Elements.size());
  }
  // The frame that reaches the end is still counted and folded; frames after it are ignored, so it
  // does not matter how long the caller keeps stepping.
  if (phase == GamePhase::SUCCESS || phase == GamePhase::FAILURE) {
    m_Ended = true;
    m_Outcome = GamePhaseName(phase);
  }
}

int RecordedLevel::Finish() {
  // Reached when the caller stopped before success or failure; the hash and frames so far are
  // still reported.
  if (!m_Ended) m_Outcome = "UNFINISHED";
  std::printf("level %d: %s hash %s frames %ld\n", m_StartLevel, m_Outcome.c_str(), Hex(m_Hash).c_str(), m_Frames);
  std::fflush(stdout);
  if (m_Replaying) {
    // The outcome is not compared by itself, as the phase of every counted frame is already in the
    // hash.
    if (Hex(m_Hash) != m_Recorded.hash || m_Frames != m_Recorded.frames) {
      std::fprintf(stderr,
                   "straddle: the replay went another way than the recording (recorded: %s hash %s frames %ld)\n",
                   m_Recorded.outcome.c_str(), m_Recorded.hash.c_str(), m_Recorded.frames);
      return 1;
    }
    return 0;
  }
  InputRecordManager* recorder = InputRecordManager::Instance();
  Recording recording;
  recording.version = GameVersion();
  recording.level = m_StartLevel;
  // Stored so that a later replay can tell in Begin whether its assets still give this level the
  // same seed.
  recording.seed = LevelSeed(m_StartLevel);
  recording.outcome = m_Outcome;
  recording.frames = m_Frames;
  recording.hash = Hex(m_Hash);
  if (recorder) recording.touches = recorder->m_InputSnapshots;
  std::string error;
  if (!recording.Write(m_Line.record, error)) {
    std::fprintf(stderr, "straddle: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace straddle
