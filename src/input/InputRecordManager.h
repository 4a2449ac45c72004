#pragma once
// InputRecordManager: a development tool that records the touch events of a
// run with their times and positions, stores them, and plays them back into
// the input manager as if a finger made them, so a run can be reproduced.
//
//   StartRecord()   starts the game and records; a recording made earlier in
//                   this app run is kept and the new one follows it
//   Stop()          stores what was recorded (replacing any stored one)
//   Replay()        starts the game and feeds the stored events back
//
// The manager outlives scene loads. Each level load brings a new copy with
// the scene; the copy steps aside for the one already running. It always
// talks to the input manager of the current scene, attaching itself again
// when a load replaced it.
//
// Timing: m_Time is the time from the start to the beginning of the current
// frame (it advances after the frame's updates), and a recorded event carries
// the m_Time of its frame. A replay dispatches an event in the first frame
// whose end passes its time, which at a fixed step is the very frame it was
// recorded in, so the same level with the same seed plays the same way.
//
// The real finger during a replay: the input manager does not read the
// pointer, and a replayed press is delivered as recorded, without asking
// again whether the real pointer is over a widget (the press passed that test
// when it was recorded; where the real pointer rests now says nothing about
// it). Real taps on visible buttons still reach the UI.

#include <cstdint>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"
#include "framework/SingletonMB.h"
#include "input/InputSnapshot.h"

namespace straddle {

class InputManager;

enum class ERecordState : int32_t { NONE = 0, RECORD = 1, REPLAY = 2 };

class InputRecordManager : public SingletonMB<InputRecordManager> {
public:
  // Raised when a replay has played its last event (the development overlay
  // shows its buttons again).
  static inline Event<> onReplayEnded;

  ERecordState m_RecordState = ERecordState::NONE;
  InputSnapshotsList m_SnapshotList;            // the wrapper a recording is stored through
  std::vector<InputSnapshot> m_InputSnapshots;  // being recorded or replayed
  Ref<InputManager> m_InputManager;             // the current scene's, never an unloaded one
  float m_Time = 0.0f;                          // seconds, see above
  int m_StepSnapshot = 0;                       // the next snapshot to replay

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

  void StartRecord();
  void Stop();
  void Replay();

private:
  // Another manager already outlives the loads: this copy leaves.
  bool IsLaterCopy() const;
  // Follows the current scene's input manager; during a replay it keeps the
  // new one's pointer reading off.
  void AttachToInputManager();
  void DetachFromInputManager();

  void OnTouchDown();
  void OnTouch();
  void OnTouchUp();
  void Record(ETouchState state);

  void ReplayStep();
  void Dispatch(const InputSnapshot& snapshot);
  void EndReplay();
};

}  // namespace straddle
