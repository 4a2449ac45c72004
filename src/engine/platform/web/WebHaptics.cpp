#include "engine/platform/web/WebHaptics.h"

#include <emscripten/emscripten.h>

namespace engine::web {
namespace {

// navigator.vibrate is missing on some browsers (Safari) and throws nowhere.
// JavaScript bodies: clang-format would split its operators (=== into == =).
// clang-format off
EM_JS(void, VibrateFor, (int milliseconds), {
  if (typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function') navigator.vibrate(milliseconds);
});
// clang-format on

}  // namespace

int WebHaptics::DurationMs(HapticPreset preset) {
  switch (preset) {
    case HapticPreset::LIGHT_IMPACT: return 10;
    case HapticPreset::MEDIUM_IMPACT: return 20;
    case HapticPreset::HEAVY_IMPACT: return 35;
    case HapticPreset::SUCCESS: return 25;
    case HapticPreset::FAILURE: return 50;
  }
  return 0;
}

void WebHaptics::Play(HapticPreset preset) {
  const int duration = DurationMs(preset);
  if (duration > 0) VibrateFor(duration);
}

}  // namespace engine::web
