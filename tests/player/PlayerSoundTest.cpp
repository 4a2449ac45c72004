// The player's own sound and haptic when the level ends: the success sound
// with a heavy haptic, the failure sound with the failure haptic.

#include <gtest/gtest.h>

#include <vector>

#include "PlayerFixture.h"
#include "engine/platform/headless/HapticsRecorder.h"
#include "presentation/SoundManager.h"
#include "support/AudioRecorder.h"

namespace player_test {
namespace {

class PlayerSoundTest : public PlayerFixture {
protected:
  testing_support::AudioRecorder m_Audio;
  HapticsRecorder m_Haptics;
};

TEST_F(PlayerSoundTest, TheEndOfTheLevelPlaysItsSoundAndHaptic) {
  const struct {
    GamePhase phase;
    SoundEffect SoundManager::*sound;
    HapticPreset haptic;
  } cases[] = {
      {GamePhase::SUCCESS, &SoundManager::m_SuccessSound, HapticPreset::HEAVY_IMPACT},
      {GamePhase::FAILURE, &SoundManager::m_FailureSound, HapticPreset::FAILURE},
  };
  ASSERT_NE(CreatePlayer(), nullptr);
  SoundManager& sound = *SoundManager::Instance();
  for (const auto& c : cases) {
    ChangePhase(GamePhase::GAME);
    m_Audio.Clear();
    m_Haptics.Clear();
    ChangePhase(c.phase);
    const SoundEffect& effect = sound.*c.sound;
    EXPECT_EQ(m_Audio.Clips(), std::vector<std::string>{effect.m_AudioClip->Name()}) << GamePhaseName(c.phase);
    EXPECT_EQ(m_Haptics.Played(), std::vector<HapticPreset>{c.haptic}) << GamePhaseName(c.phase);
  }
}

}  // namespace
}  // namespace player_test
