/*
 * Counts each preset asked for and produces no output.
 */
#include "engine/platform/sdl/DesktopHaptics.h"

namespace engine::sdl {

void DesktopHaptics::Play(HapticPreset _Preset) {
  (void)_Preset;
  ++m_Played;
}

}  // namespace engine::sdl
