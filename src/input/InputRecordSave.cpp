/*
 * Stores recorded touch events as JSON text under one key of the app's store and reads them back.
 * Reading goes from GetReplay to FromJson, which drives SnapshotReader through the JSON library's
 * SAX callbacks. The reader is a state machine: each callback checks that its token fits the
 * current state, then moves the state on or sets an error and returns false, which stops the
 * parse. Events reach the caller only if the whole text is accepted; otherwise the reason is
 * logged and the list is empty.
 */
#include "input/InputRecordSave.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/App.h"
#include "engine/Log.h"

namespace straddle {

namespace {

using Json = nlohmann::json;

KeyValueStore& Store() { return App::Current().Store(); }

// Compares as double, before the value is narrowed to float; NaN and infinities fail.
bool IsWithin(double value, float limit) { return std::isfinite(value) && std::fabs(value) <= limit; }

// Reads the stored text as it streams past, keeping only the events: memory
// grows with the events kept, never with what a hostile text nests or
// repeats, and the first thing out of place ends the reading.
class SnapshotReader {
public:
  std::vector<InputSnapshot> m_Snapshots;
  std::string m_Error;

  // --- The SAX interface ---
  bool null() { return Unexpected("null"); }
  bool boolean(bool) { return Unexpected("a flag"); }
  // Both integer callbacks and the float one meet in Number, so one range check serves them. The
  // flag remembers how the number was written: 1 can be a touch state, 1.0 cannot.
  bool number_integer(Json::number_integer_t value) { return Number(static_cast<double>(value), true); }
  bool number_unsigned(Json::number_unsigned_t value) { return Number(static_cast<double>(value), true); }
  bool number_float(Json::number_float_t value, const std::string&) { return Number(value, false); }
  bool string(std::string&) { return Unexpected("text"); }
  bool binary(Json::binary_t&) { return Unexpected("binary data"); }
  bool start_object(size_t);
  bool key(std::string& key);
  bool end_object();
  bool start_array(size_t);
  bool end_array();
  bool parse_error(size_t byte, const std::string&, const nlohmann::detail::exception&) {
    if (m_Error.empty()) m_Error = "the text is not JSON (at byte " + std::to_string(byte) + ")";
    return false;
  }

  bool Finished() const { return m_State == State::DONE; }

private:
  // The IN_ states are inside an open container; LIST, TIME, TOUCH_STATE, POSITION, X and Y follow
  // a key and wait for its value. A list with one event runs ROOT, IN_ROOT, LIST, IN_LIST,
  // IN_SNAPSHOT, then out and back for each key, then IN_LIST, IN_ROOT, DONE.
  enum class State { ROOT, IN_ROOT, LIST, IN_LIST, IN_SNAPSHOT, TIME, TOUCH_STATE, POSITION, IN_POSITION, X, Y, DONE };
  // Which keys of the open snapshot were read.
  enum Seen : unsigned { SEEN_TIME = 1, SEEN_STATE = 2, SEEN_POSITION = 4, SEEN_X = 8, SEEN_Y = 16 };

  bool Fail(const std::string& error) {
    m_Error = error;
    return false;
  }
  // The open snapshot is not in the list yet, so the list's size is its index, counted from 0.
  std::string Where() const { return "snapshot " + std::to_string(m_Snapshots.size()); }
  bool Unexpected(const char* what);
  bool Number(double value, bool integer);
  bool TakeKey(Seen key, State next);
  bool CloseSnapshot();

  State m_State = State::ROOT;
  bool m_HasList = false;
  unsigned m_Seen = 0;
  InputSnapshot m_Open;
};

bool SnapshotReader::Unexpected(const char* what) {
  switch (m_State) {
    case State::LIST: return Fail("m_InputSnapShots must be an array");
    case State::IN_LIST: return Fail(Where() + " must be an object");
    case State::TIME:
    case State::TOUCH_STATE:
    case State::X:
    // NaN fails Number's check in each of these four states, which yields the field's own message.
    // Number calls back here only from other states, so the two cannot loop.
    case State::Y: return Number(std::nan(""), false);
    case State::POSITION: return Fail(Where() + ": m_TouchPosition must be an object with x and y");
    default: return Fail(std::string("the text must be one object holding m_InputSnapShots, not ") + what);
  }
}

bool SnapshotReader::Number(double value, bool integer) {
  switch (m_State) {
    case State::TIME:
      if (!std::isfinite(value) || value < 0.0 || value > InputRecordSave::c_MaxTimeFrame)
        return Fail(Where() + ": m_TimeFrame must be a number of seconds from 0 to " +
                    std::to_string(static_cast<int>(InputRecordSave::c_MaxTimeFrame)));
      m_Open.m_TimeFrame = static_cast<float>(value);
      break;
    case State::TOUCH_STATE:
      // The range is checked before the cast, so the enum only gets 0, 1 or 2.
      if (!integer || !(value >= 0.0 && value <= 2.0)) return Fail(Where() + ": m_TouchState must be 0, 1 or 2");
      m_Open.m_TouchState = static_cast<ETouchState>(static_cast<int>(value));
      break;
    case State::X:
    case State::Y:
      if (!IsWithin(value, InputRecordSave::c_MaxCoordinate))
        return Fail(Where() + ": m_TouchPosition." + (m_State == State::X ? "x" : "y") + " must be a number within " +
                    std::to_string(static_cast<int>(InputRecordSave::c_MaxCoordinate)) + " pixels");
      (m_State == State::X ? m_Open.m_TouchPosition.x : m_Open.m_TouchPosition.y) = static_cast<float>(value);
      // A coordinate returns to the open position object, whereas a time or touch state returns to
      // the snapshot below.
      m_State = State::IN_POSITION;
      return true;
    default: return Unexpected("a number");
  }
  m_State = State::IN_SNAPSHOT;
  return true;
}

bool SnapshotReader::start_object(size_t) {
  switch (m_State) {
    case State::ROOT: m_State = State::IN_ROOT; return true;
    case State::IN_LIST:
      // Checked before the next event opens, so a list of exactly c_MaxSnapshots events is
      // accepted and one more ends the reading.
      if (m_Snapshots.size() >= InputRecordSave::c_MaxSnapshots)
        return Fail("m_InputSnapShots holds more than " + std::to_string(InputRecordSave::c_MaxSnapshots) + " events");
      // Clears the previous event's values and key bits; stale bits would make this event's first
      // key look repeated.
      m_Open = InputSnapshot{};
      m_Seen = 0;
      m_State = State::IN_SNAPSHOT;
      return true;
    case State::POSITION: m_State = State::IN_POSITION; return true;
    default: return Unexpected("an object");
  }
}

bool SnapshotReader::key(std::string& key) {
  // Once m_HasList is set, a second list key falls through to the last error instead of appending
  // more events.
  if (m_State == State::IN_ROOT && key == "m_InputSnapShots" && !m_HasList) {
    m_HasList = true;
    m_State = State::LIST;
    return true;
  }
  if (m_State == State::IN_SNAPSHOT) {
    if (key == "m_TimeFrame") return TakeKey(SEEN_TIME, State::TIME);
    if (key == "m_TouchState") return TakeKey(SEEN_STATE, State::TOUCH_STATE);
    if (key == "m_TouchPosition") return TakeKey(SEEN_POSITION, State::POSITION);
    return Fail(Where() + ": unknown key \"" + key + "\"");
  }
  if (m_State == State::IN_POSITION) {
    if (key == "x") return TakeKey(SEEN_X, State::X);
    if (key == "y") return TakeKey(SEEN_Y, State::Y);
    return Fail(Where() + ": m_TouchPosition has an unknown key \"" + key + "\"");
  }
  return Fail("unknown or repeated key \"" + key + "\"");
}

// After m_TimeFrame and m_TouchState m_Seen is 3, so another m_TimeFrame finds bit 1 set and
// fails. The x and y bits share the mask, which works because a snapshot can open its position
// only once.
bool SnapshotReader::TakeKey(Seen key, State next) {
  if (m_Seen & key) return Fail(Where() + ": a key is repeated");
  m_Seen |= key;
  m_State = next;
  return true;
}

bool SnapshotReader::end_object() {
  switch (m_State) {
    case State::IN_ROOT:
      if (!m_HasList) return Fail("m_InputSnapShots is missing");
      m_State = State::DONE;
      return true;
    case State::IN_SNAPSHOT: return CloseSnapshot();
    case State::IN_POSITION:
      // A position with x alone has 8 of the required 24 and is refused.
      if ((m_Seen & (SEEN_X | SEEN_Y)) != (SEEN_X | SEEN_Y)) return Fail(Where() + ": m_TouchPosition needs x and y");
      m_State = State::IN_SNAPSHOT;
      return true;
    default: return Unexpected("the end of an object");
  }
}

bool SnapshotReader::CloseSnapshot() {
  // The three keys may come in any order, but their bits must add up to 7.
  if ((m_Seen & (SEEN_TIME | SEEN_STATE | SEEN_POSITION)) != (SEEN_TIME | SEEN_STATE | SEEN_POSITION))
    return Fail(Where() + " needs m_TimeFrame, m_TouchState and m_TouchPosition");
  // Events of one frame share a time; a replay cannot go back in time.
  if (!m_Snapshots.empty() && m_Open.m_TimeFrame < m_Snapshots.back().m_TimeFrame)
    return Fail(Where() + ": m_TimeFrame goes back in time");
  m_Snapshots.push_back(m_Open);
  m_State = State::IN_LIST;
  return true;
}

bool SnapshotReader::start_array(size_t) {
  if (m_State != State::LIST) return Unexpected("an array");
  m_State = State::IN_LIST;
  return true;
}

// An array closed straight after opening is accepted: a recording may hold no events.
bool SnapshotReader::end_array() {
  if (m_State != State::IN_LIST) return Unexpected("the end of an array");
  m_State = State::IN_ROOT;
  return true;
}

}  // namespace

void InputRecordSave::SaveReplay(const InputSnapshotsList& snapshots) {
  Store().SetString(c_KeyInputSave, ToJson(snapshots));
  Store().Save();
}

bool InputRecordSave::HasReplay() { return Store().HasKey(c_KeyInputSave); }

// An absent, unreadable or refused recording comes back as an empty list, which a replay treats as
// already played to its end.
std::vector<InputSnapshot> InputRecordSave::GetReplay() {
  if (!HasReplay()) return {};
  // A key that holds a number instead of text reads as both defaults.
  const std::string text = Store().GetString(c_KeyInputSave, "\x01");
  // Two reads with different defaults tell a default from stored text: a stored "\x01" would
  // return from both reads and go on to FromJson, which refuses it as not JSON.
  if (text == "\x01" && Store().GetString(c_KeyInputSave, "").empty()) {
    Log::Warning("Input replay refused: the stored value is not text");
    return {};
  }
  std::string error;
  std::optional<std::vector<InputSnapshot>> snapshots = FromJson(text, error);
  if (!snapshots) {
    Log::Warning("Input replay refused: " + error);
    return {};
  }
  return std::move(*snapshots);
}

std::string InputRecordSave::ToJson(const InputSnapshotsList& snapshots) {
  // Starts as an array because a default Json value is null: an empty recording would then be
  // written as null, which the reader refuses.
  Json list = Json::array();
  for (const InputSnapshot& snapshot : snapshots.m_InputSnapShots)
    list.push_back({{"m_TimeFrame", snapshot.m_TimeFrame},
                    {"m_TouchState", static_cast<int>(snapshot.m_TouchState)},
                    {"m_TouchPosition", {{"x", snapshot.m_TouchPosition.x}, {"y", snapshot.m_TouchPosition.y}}}});
  return Json{{"m_InputSnapShots", std::move(list)}}.dump();
}

std::optional<std::vector<InputSnapshot>> InputRecordSave::FromJson(std::string_view text, std::string& error) {
  // Empty text counts as no events, not as an error; error is set only when nullopt is returned.
  if (text.empty()) return std::vector<InputSnapshot>{};
  // The length is checked before any parsing starts.
  if (text.size() > c_MaxTextLength) {
    error = "the text is " + std::to_string(text.size()) + " bytes, more than " + std::to_string(c_MaxTextLength);
    return std::nullopt;
  }
  SnapshotReader reader;
  const bool read = nlohmann::json::sax_parse(text, &reader);
  if (!read || !reader.Finished()) {
    error = reader.m_Error.empty() ? "the text must be one object holding m_InputSnapShots" : reader.m_Error;
    return std::nullopt;
  }
  return std::move(reader.m_Snapshots);
}

}  // namespace straddle
