#pragma once
// Haptics: the phone's vibration presets.
//
//   HapticPreset        light, medium and heavy impact, success, failure
//   HapticsOutput       what a platform plays presets through
//   Haptics::Play(p)    one preset on the installed output; without one
//                       (headless runs, or a platform that has no motor)
//                       nothing happens
//
// Outputs: HapticsRecorder (platform/headless) keeps what was asked for, so
// tests can read it; DesktopHaptics (platform/sdl) takes the calls and does
// nothing, since a desktop has nothing to vibrate. A phone build installs its
// own output over the platform's haptics package.

namespace engine {

enum class HapticPreset { LIGHT_IMPACT = 0, MEDIUM_IMPACT = 1, HEAVY_IMPACT = 2, SUCCESS = 3, FAILURE = 4 };

// "light impact", "success", ... for logs and test messages.
const char* HapticPresetName(HapticPreset preset);

// One vibration device. Calls come from the main thread.
class HapticsOutput {
public:
  virtual ~HapticsOutput() = default;
  virtual void Play(HapticPreset preset) = 0;
};

class Haptics {
public:
  // The platform installs its output for as long as it lives; nullptr: none.
  static void SetOutput(HapticsOutput* output) { s_Output = output; }
  static HapticsOutput* Output() { return s_Output; }

  static void Play(HapticPreset preset);

private:
  static inline HapticsOutput* s_Output = nullptr;
};

}  // namespace engine
