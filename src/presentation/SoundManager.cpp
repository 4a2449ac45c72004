#include "presentation/SoundManager.h"

#include "engine/Audio.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "framework/FSMManager.h"
#include "framework/SaveManager.h"
#include "presentation/VibrationManager.h"

namespace straddle {

STRADDLE_COMPONENT(SoundManager);

void SoundManager::Describe(Fields& fields) {
  fields.Required("m_JumpSound", m_JumpSound);
  fields.Required("m_MegaJumpSound", m_MegaJumpSound);
  fields.Required("m_RollerSound", m_RollerSound);
  fields.Required("m_AutomaticSound", m_AutomaticSound);
  fields.Required("m_SuccessSound", m_SuccessSound);
  fields.Required("m_FailureSound", m_FailureSound);
  fields.Required("m_DiamondSound", m_DiamondSound);
  fields.Required("m_Countdown", m_Countdown);
  fields.Required("m_Go", m_Go);
  fields.Required("m_RollSource", m_RollSource);
  fields.Required("m_OneShotSource", m_OneShotSource);
  if (!m_RollSource) fields.Fail(fields.Where("m_RollSource"), "expected an object with an AudioSource");
  if (!m_OneShotSource) fields.Fail(fields.Where("m_OneShotSource"), "expected an object with an AudioSource");
}

void SoundManager::Awake() {
  m_SaveManager = SaveManager::Instance();
  FSMManager::onGamePhaseChanged.Add(this,
                                     [this](GamePhase old, GamePhase newValue) { OnGamePhaseChanged(old, newValue); });
}

void SoundManager::OnDestroy() { FSMManager::onGamePhaseChanged.Remove(this); }

void SoundManager::PlayJump() { PlayInternal(m_JumpSound); }
void SoundManager::PlayMegaJump() { PlayInternal(m_MegaJumpSound); }
void SoundManager::PlayRoller() { PlayInternalRoll(m_RollerSound); }
void SoundManager::PlayAutomatic() { PlayInternalRoll(m_AutomaticSound); }
void SoundManager::PlaySuccess() { PlayInternal(m_SuccessSound); }
void SoundManager::PlayFailure() { PlayInternal(m_FailureSound); }
void SoundManager::PlayCountdown() { PlayInternal(m_Countdown); }
void SoundManager::PlayGo() { PlayInternal(m_Go); }
void SoundManager::PlayDiamond() { PlayInternal(m_DiamondSound); }

// A stale handle (the loop already ended by a phase change) stops nothing.
void SoundManager::Stop() {
  if (m_Loop.IsValid()) StopRoutine(m_Loop);
}

// Without a save manager there are no settings to allow it.
bool SoundManager::IsSoundEnabled() const { return m_SaveManager && m_SaveManager->IsSoundEnabled(); }

void SoundManager::PlayHaptic(EHapticType hapticType) const {
  if (VibrationManager* vibration = VibrationManager::Instance()) vibration->Haptic(hapticType);
}

// The one-shot source's pitch is shared by every one-shot still sounding.
void SoundManager::PlayInternal(const SoundEffect& sf) {
  if (!IsSoundEnabled()) return;
  PlayHaptic(sf.m_HapticType);
  m_OneShotSource->SetPitch(sf.m_Pitch);
  m_OneShotSource->PlayOneShot(sf.m_AudioClip, sf.m_Volume);
}

// The loop it replaces is stopped first: once m_Loop names the new one, the
// old one could never be stopped and would tick on over whatever comes next.
void SoundManager::PlayInternalRoll(const SoundEffect& sf) {
  Stop();
  if (!IsSoundEnabled()) return;
  m_Loop = StartRoutine(LoopRoll(sf));
}

// Runs until stopped; while sound is off it waits with its pitch kept.
Routine SoundManager::LoopRoll(SoundEffect sf) {
  float pitch = sf.m_Pitch;
  while (true) {
    while (!IsSoundEnabled()) co_await NextFrame{};
    m_RollSource->SetPitch(pitch);
    m_RollSource->SetVolume(sf.m_Volume);
    PlayHaptic(sf.m_HapticType);
    m_RollSource->PlayOneShot(sf.m_AudioClip);
    pitch += sf.m_PitchStep;
    co_await WaitSeconds{sf.m_Delay};
  }
}

void SoundManager::OnGamePhaseChanged(GamePhase oldPhase, GamePhase newPhase) {
  (void)oldPhase;
  if (newPhase == GamePhase::SUCCESS || newPhase == GamePhase::FAILURE) StopAllRoutines();
}

}  // namespace straddle
