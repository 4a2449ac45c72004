/*
 * Counts each requested preset; which one it was goes unused.
 */
#include "engine/platform/sdl/DesktopHaptics.h"

namespace engine::sdl {

void DesktopHaptics::Play(HapticPreset preset) {
  (void)preset;
  ++m_Played;
}

}  // namespace engine::sdl
