#pragma once
// DesktopHaptics: the window's haptics output. A desktop has no vibration
// motor, so a preset is only counted: the game calls haptics the same way on
// every platform and nothing on the desktop shows or logs it.

#include "engine/Haptics.h"

namespace engine::sdl {

class DesktopHaptics : public HapticsOutput {
public:
  void Play(HapticPreset preset) override;

  // Presets asked for since the window opened.
  long PlayedCount() const { return m_Played; }

private:
  long m_Played = 0;
};

}  // namespace engine::sdl
