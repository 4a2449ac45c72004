#include "presentation/SoundManager.h"

#include "engine/Audio.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "framework/FSMManager.h"
#include "framework/SaveManager.h"
#include "presentation/VibrationManager.h"

namespace straddle {

STRADDLE_COMPONENT(SoundManager);

void SoundManager::Describe(Fields& _Fields) {
  _Fields.Required("m_JumpSound", m_JumpSound);
  _Fields.Required("m_MegaJumpSound", m_MegaJumpSound);
  _Fields.Required("m_RollerSound", m_RollerSound);
  _Fields.Required("m_AutomaticSound", m_AutomaticSound);
  _Fields.Required("m_SuccessSound", m_SuccessSound);
  _Fields.Required("m_FailureSound", m_FailureSound);
  _Fields.Required("m_DiamondSound", m_DiamondSound);
  _Fields.Required("m_Countdown", m_Countdown);
  _Fields.Required("m_Go", m_Go);
  _Fields.Required("m_RollSource", m_RollSource);
  _Fields.Required("m_OneShotSource", m_OneShotSource);
  if (!m_RollSource) _Fields.Fail(_Fields.Where("m_RollSource"), "expected an object with an AudioSource");
  if (!m_OneShotSource) _Fields.Fail(_Fields.Where("m_OneShotSource"), "expected an object with an AudioSource");
}

void SoundManager::Awake() {
  m_SaveManager = SaveManager::Instance();
  FSMManager::onGamePhaseChanged.Add(this, [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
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

void SoundManager::PlayHaptic(EHapticType _HapticType) const {
  if (VibrationManager* vibration = VibrationManager::Instance()) vibration->Haptic(_HapticType);
}

// The one-shot source's pitch is shared by every one-shot still sounding.
void SoundManager::PlayInternal(const SoundEffect& _SF) {
  if (!IsSoundEnabled()) return;
  PlayHaptic(_SF.m_HapticType);
  m_OneShotSource->SetPitch(_SF.m_Pitch);
  m_OneShotSource->PlayOneShot(_SF.m_AudioClip, _SF.m_Volume);
}

// The loop it replaces is stopped first: once m_Loop names the new one, the
// old one could never be stopped and would tick on over whatever comes next.
void SoundManager::PlayInternalRoll(const SoundEffect& _SF) {
  Stop();
  if (!IsSoundEnabled()) return;
  m_Loop = StartRoutine(LoopRoll(_SF));
}

// Runs until stopped; while sound is off it waits with its pitch kept.
Routine SoundManager::LoopRoll(SoundEffect _SF) {
  float pitch = _SF.m_Pitch;
  while (true) {
    while (!IsSoundEnabled()) co_await NextFrame{};
    m_RollSource->SetPitch(pitch);
    m_RollSource->SetVolume(_SF.m_Volume);
    PlayHaptic(_SF.m_HapticType);
    m_RollSource->PlayOneShot(_SF.m_AudioClip);
    pitch += _SF.m_PitchStep;
    co_await WaitSeconds{_SF.m_Delay};
  }
}

void SoundManager::OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase) {
  (void)_OldPhase;
  if (_NewPhase == GamePhase::SUCCESS || _NewPhase == GamePhase::FAILURE) StopAllRoutines();
}

}  // namespace straddle
