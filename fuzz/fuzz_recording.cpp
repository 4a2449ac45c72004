// The input recordings: the input is both the text kept under the
// recorder's key, read back as events, and a --replay file.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/Log.h"
#include "RecordedLevel.h"
#include "input/InputRecordSave.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsoleEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto events = straddle::InputRecordSave::FromJson(fuzz_support::AsText(data, size), error);
  if (events) {
    // What was kept must write back and read again the same.
    straddle::InputSnapshotsList list;
    list.m_InputSnapShots = *events;
    auto again = straddle::InputRecordSave::FromJson(straddle::InputRecordSave::ToJson(list), error);
    if (!again || again->size() != events->size()) __builtin_trap();
  }
  const auto file = fuzz_support::ScratchDir() / "level.rec";
  fuzz_support::WriteFile(file, fuzz_support::AsText(data, size));
  (void)straddle::Recording::Read(file, error);
  return 0;
}
