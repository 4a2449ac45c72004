// Haptics: presets reach the installed output, and nothing happens without
// one; the headless recorder gives back the output it replaced.

#include <gtest/gtest.h>

#include <vector>

#include "engine/Haptics.h"
#include "engine/platform/headless/HapticsRecorder.h"

using namespace engine;

namespace {

TEST(HapticsTest, PresetsReachTheInstalledRecorderAndNestedRecordersRestoreTheOuterOne) {
  Haptics::Play(HapticPreset::HEAVY_IMPACT);  // no output: nothing to reach
  HapticsRecorder outer;
  {
    HapticsRecorder inner;
    Haptics::Play(HapticPreset::LIGHT_IMPACT);
    EXPECT_EQ(inner.Played(), std::vector<HapticPreset>{HapticPreset::LIGHT_IMPACT});
  }
  EXPECT_EQ(Haptics::Output(), &outer);
  Haptics::Play(HapticPreset::FAILURE);
  EXPECT_EQ(outer.Played(), std::vector<HapticPreset>{HapticPreset::FAILURE});
}

}  // namespace
