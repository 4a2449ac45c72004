#pragma once
// WebHaptics: haptic presets as the browser's vibration call, where the
// browser has one (phones' Chrome and Firefox); elsewhere nothing happens.

#include "engine/Haptics.h"

namespace engine::web {

class WebHaptics : public HapticsOutput {
public:
  void Play(HapticPreset preset) override;

  // The pattern handed to the browser, in milliseconds.
  static int DurationMs(HapticPreset preset);
};

}  // namespace engine::web
