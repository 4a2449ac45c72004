#pragma once
// EHapticType: the haptic kind a sound effect plays with it (and the kinds
// VibrationManager::Haptic dispatches). Stored as an integer in assets.

#include <cstdint>

namespace straddle {

enum class EHapticType : std::int32_t { NONE = 0, LIGHT = 1, MEDIUM = 2, HEAVY = 3, FAILURE = 4, SUCCESS = 5 };

}  // namespace straddle
