/*
 * Maps haptic kinds to engine presets and plays them if the saved settings allow it. Haptic and
 * the five named methods all end in PlayPreset, where the vibration setting is checked, so a new
 * kind should take the same path.
 */
#include "presentation/VibrationManager.h"

#include "engine/ComponentRegistry.h"
#include "engine/Haptics.h"
#include "framework/SaveManager.h"

namespace straddle {

STRADDLE_COMPONENT(VibrationManager);

// Looked up once: if there is no save manager at this moment, the pointer stays null and
// PlayPreset plays nothing.
void VibrationManager::Awake() { m_SaveManager = SaveManager::Instance(); }

void VibrationManager::Haptic(EHapticType hapticType) {
  switch (hapticType) {
    case EHapticType::LIGHT: LightHaptic(); break;
    case EHapticType::MEDIUM: MediumHaptic(); break;
    case EHapticType::HEAVY: HeavyHaptic(); break;
    case EHapticType::FAILURE: FailureHaptic(); break;
    case EHapticType::SUCCESS: SuccessHaptic(); break;
    case EHapticType::NONE:
    default: break;
  }
}

void VibrationManager::LightHaptic() { PlayPreset(HapticPreset::LIGHT_IMPACT); }
void VibrationManager::MediumHaptic() { PlayPreset(HapticPreset::MEDIUM_IMPACT); }
void VibrationManager::HeavyHaptic() { PlayPreset(HapticPreset::HEAVY_IMPACT); }
void VibrationManager::SuccessHaptic() { PlayPreset(HapticPreset::SUCCESS); }
void VibrationManager::FailureHaptic() { PlayPreset(HapticPreset::FAILURE); }

// Without a save manager there are no settings to allow it.
void VibrationManager::PlayPreset(HapticPreset preset) {
  if (m_SaveManager && m_SaveManager->IsVibrationEnabled()) Haptics::Play(preset);
}

}  // namespace straddle
