/*
 * Each recorder remembers the output it replaced and restores it only if still installed itself,
 * so a later replacement is not undone.
 */
#include "engine/platform/headless/HapticsRecorder.h"

namespace engine {

HapticsRecorder::HapticsRecorder() : m_Previous(Haptics::Output()) { Haptics::SetOutput(this); }

HapticsRecorder::~HapticsRecorder() {
  if (Haptics::Output() == this) Haptics::SetOutput(m_Previous);
}

}  // namespace engine
