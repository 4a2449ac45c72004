#pragma once
// SoundEffect: one named sound of the game, authored inside the sound
// manager: its clip, how loud and how high it plays, the haptic played with
// each playback, and, for a rolling loop, the pause after each repeat and the
// pitch added after it.
//
// Authored:
//   { "m_AudioClip": "Sounds/Jump", "m_Volume": 0.8, "m_Pitch": 1.0,
//     "m_Delay": 0.1, "m_PitchStep": 0.05, "m_HapticType": 1 }
// The clip must load; volume is 0..1, pitch above 0, delay not negative, and
// the haptic kind one of EHapticType.

#include <memory>

#include "framework/Straddle.h"
#include "presentation/EHapticType.h"

namespace engine {
class AudioClip;
class Fields;
}  // namespace engine

namespace straddle {

struct SoundEffect {
  void Describe(Fields& fields);

  std::shared_ptr<AudioClip> m_AudioClip;
  float m_Volume = 0.0f;
  float m_Pitch = 1.0f;
  float m_Delay = 0.1f;  // seconds
  float m_PitchStep = 0.05f;
  EHapticType m_HapticType = EHapticType::NONE;
};

}  // namespace straddle
