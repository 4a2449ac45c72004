#pragma once
// VibrationManager: the game's haptics, played only while vibration is
// enabled in the saved settings (read at every call, so a switch flipped on
// the settings panel counts at once). The scene's one instance.
//
//   LightHaptic / MediumHaptic / HeavyHaptic    the three impact presets
//   SuccessHaptic / FailureHaptic               the outcome presets
//   Haptic(kind)                                dispatches an EHapticType to
//                                               one of the five; NONE (or any
//                                               other value) plays nothing

#include "framework/SingletonMB.h"
#include "presentation/EHapticType.h"

namespace engine {
enum class HapticPreset;
}

namespace straddle {

class SaveManager;

class VibrationManager : public SingletonMB<VibrationManager> {
public:
  void Awake() override;

  void Haptic(EHapticType hapticType);
  void LightHaptic();
  void MediumHaptic();
  void HeavyHaptic();
  void SuccessHaptic();
  void FailureHaptic();

  // --- Run time ---
  SaveManager* m_SaveManager = nullptr;  // cached at creation

private:
  void PlayPreset(HapticPreset preset);
};

}  // namespace straddle
