#pragma once
// SoundManager: the game's sound effects. The scene's one instance.
//
//   one-shots      PlayJump  PlayMegaJump  PlaySuccess  PlayFailure
//                  PlayCountdown  PlayGo  PlayDiamond
//   rolling loops  PlayRoller (rides, ramps, the end mini-game)
//                  PlayAutomatic (hand grabs, lanes)
//                  Stop          ends the newest rolling loop, if any
//
// Every playback also plays its effect's haptic kind (through the
// VibrationManager, which checks the vibration switch). Nothing plays, not
// even that haptic, while sound is disabled in the saved settings; the switch
// is read at every playback, so flipping it mid-level counts at once.
//
// A rolling loop repeats its clip on the roll source: each repeat at the
// current pitch, then the pitch rises by the effect's step and the loop waits
// the effect's delay. While sound is off it plays nothing and keeps its pitch,
// resuming where it was. Starting a loop ends the one running before (even
// while sound is off), so at most one loop ticks. Entering SUCCESS or FAILURE
// ends it too.
//
// Authored: the nine effects (see SoundEffect.h) and the two sources,
// "m_RollSource" and "m_OneShotSource", each an object with an AudioSource.

#include "engine/Routine.h"
#include "framework/GamePhase.h"
#include "framework/SingletonMB.h"
#include "presentation/SoundEffect.h"

namespace engine {
class AudioSource;
}

namespace straddle {

class SaveManager;
class VibrationManager;

class SoundManager : public SingletonMB<SoundManager> {
public:
  void Describe(Fields& fields) override;
  void Awake() override;
  void OnDestroy() override;

  void PlayJump();
  void PlayMegaJump();
  void PlayRoller();
  void PlayAutomatic();
  void PlaySuccess();
  void PlayFailure();
  void PlayCountdown();
  void PlayGo();
  void PlayDiamond();
  void Stop();

  // --- Authored ---
  SoundEffect m_JumpSound;       // leaving jump tiles; the far landing of a mega jump
  SoundEffect m_MegaJumpSound;   // a spring firing
  SoundEffect m_RollerSound;     // rolling loop of the rides
  SoundEffect m_AutomaticSound;  // rolling loop of hand grabs and lanes
  SoundEffect m_SuccessSound;
  SoundEffect m_FailureSound;
  SoundEffect m_DiamondSound;  // currency collected
  SoundEffect m_Countdown;     // each number of the start countdown
  SoundEffect m_Go;            // the countdown's last word
  AudioSource* m_RollSource = nullptr;
  AudioSource* m_OneShotSource = nullptr;

  // --- Run time ---
  SaveManager* m_SaveManager = nullptr;  // cached at creation
  RoutineHandle m_Loop;                  // the running rolling loop

private:
  bool IsSoundEnabled() const;
  void PlayHaptic(EHapticType hapticType) const;
  void PlayInternal(const SoundEffect& sf);
  void PlayInternalRoll(const SoundEffect& sf);
  Routine LoopRoll(SoundEffect sf);
  void OnGamePhaseChanged(GamePhase oldPhase, GamePhase newPhase);
};

}  // namespace straddle
