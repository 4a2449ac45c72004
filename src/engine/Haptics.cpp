/*
 * Forwards haptic presets to the installed output, dropping them when there is none, and names
 * them for logs.
 */
#include "engine/Haptics.h"

namespace engine {

const char* HapticPresetName(HapticPreset preset) {
  switch (preset) {
    case HapticPreset::LIGHT_IMPACT: return "light impact";
    case HapticPreset::MEDIUM_IMPACT: return "medium impact";
    case HapticPreset::HEAVY_IMPACT: return "heavy impact";
    case HapticPreset::SUCCESS: return "success";
    case HapticPreset::FAILURE: return "failure";
  }
  // Reached only by a value outside the enumerators.
  return "unknown";
}

void Haptics::Play(HapticPreset preset) {
  if (s_Output) s_Output->Play(preset);
}

}  // namespace engine
