#pragma once
// InputRecordSave: the stored input recording, JSON text under one key of
// the store:
//
//   {"m_InputSnapShots": [{"m_TimeFrame": 0.5, "m_TouchState": 0,
//                          "m_TouchPosition": {"x": 540, "y": 400}}, ...]}
//
//   SaveReplay(list)   writes the text and commits the store at once
//   HasReplay()        whether the key exists
//   GetReplay()        the stored events; empty when there are none, or when
//                      the stored value is refused (one log line says why)
//
// The stored value comes from outside the program (a save file can be
// edited), so reading checks everything before a single event is kept: the
// layout and types above, touch states 0 to 2, finite times from 0 that never
// go back, finite positions, and the limits below.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/InputSnapshot.h"

namespace straddle {

class InputRecordSave {
public:
  static constexpr const char* c_KeyInputSave = "KEY_INPUT_SAVE";

  // Far beyond any real recording (an hour of holding at 60 frames a second
  // is 216 000 events); anything larger is refused unread.
  static constexpr size_t c_MaxTextLength = 64u * 1024u * 1024u;
  static constexpr size_t c_MaxSnapshots = 250000;
  static constexpr float c_MaxTimeFrame = 24.0f * 3600.0f;  // seconds
  static constexpr float c_MaxCoordinate = 100000.0f;       // pixels, either sign

  static void SaveReplay(const InputSnapshotsList& snapshots);
  static bool HasReplay();
  static std::vector<InputSnapshot> GetReplay();

  // --- The text, without the store ---
  static std::string ToJson(const InputSnapshotsList& snapshots);
  // The events of a stored text, or nothing with the reason in error.
  // An empty text is an empty recording.
  static std::optional<std::vector<InputSnapshot>> FromJson(std::string_view text, std::string& error);
};

}  // namespace straddle
