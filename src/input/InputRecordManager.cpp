#include "input/InputRecordManager.h"

#include "engine/ComponentRegistry.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "framework/FSMManager.h"
#include "input/InputManager.h"
#include "input/InputRecordSave.h"

namespace straddle {

STRADDLE_COMPONENT(InputRecordManager);

void InputRecordManager::Awake() {
  if (IsLaterCopy()) {
    World::Current().Destroy(&GetGameObject());
    return;
  }
  World::Current().DontDestroyOnLoad(&GetGameObject());
  m_InputSnapshots.clear();
  m_RecordState = ERecordState::NONE;
  AttachToInputManager();
}

void InputRecordManager::OnDestroy() { DetachFromInputManager(); }

bool InputRecordManager::IsLaterCopy() const {
  bool other = false;
  World::Current().ForEachObjectOfType<InputRecordManager>([&](InputRecordManager& manager) {
    if (&manager != this) other = true;
  });
  return other;
}

void InputRecordManager::AttachToInputManager() {
  InputManager* current = InputManager::Instance();
  if (current == m_InputManager.Get()) return;
  DetachFromInputManager();
  m_InputManager = Ref<InputManager>(current);
  if (!current) return;
  current->OnTouchDown.Add(this, [this] { OnTouchDown(); });
  current->OnTouch.Add(this, [this] { OnTouch(); });
  current->OnTouchUp.Add(this, [this] { OnTouchUp(); });
  if (m_RecordState == ERecordState::REPLAY) current->EnableInputs(false);
}

void InputRecordManager::DetachFromInputManager() {
  if (InputManager* manager = m_InputManager.Get()) {
    manager->OnTouchDown.Remove(this);
    manager->OnTouch.Remove(this);
    manager->OnTouchUp.Remove(this);
  }
  m_InputManager = Ref<InputManager>();
}

// --- Recording ---------------------------------------------------------------

void InputRecordManager::StartRecord() {
  if (FSMManager* fsm = FSMManager::Instance()) fsm->ChangePhase(GamePhase::GAME);
  m_RecordState = ERecordState::RECORD;
  // A recording made earlier in this run is kept; the new one goes on from
  // its last event, so the stored list never goes back in time.
  m_Time = m_InputSnapshots.empty() ? 0.0f : m_InputSnapshots.back().m_TimeFrame;
}

void InputRecordManager::Stop() {
  m_SnapshotList.m_InputSnapShots = m_InputSnapshots;
  InputRecordSave::SaveReplay(m_SnapshotList);
  m_RecordState = ERecordState::NONE;
}

void InputRecordManager::OnTouchDown() {
  if (m_RecordState == ERecordState::RECORD) Record(ETouchState::TouchDown);
}

// Holds and releases before the first recorded press are dropped.
void InputRecordManager::OnTouch() {
  if (m_RecordState == ERecordState::RECORD && !m_InputSnapshots.empty()) Record(ETouchState::Touch);
}

void InputRecordManager::OnTouchUp() {
  if (m_RecordState == ERecordState::RECORD && !m_InputSnapshots.empty()) Record(ETouchState::TouchUp);
}

void InputRecordManager::Record(ETouchState state) {
  const Vector3 position = m_InputManager->touchPosition();
  m_InputSnapshots.push_back(InputSnapshot{m_Time, state, Vector2(position.x, position.y)});
}

// --- Replay --------------------------------------------------------------------

void InputRecordManager::Replay() {
  AttachToInputManager();
  if (InputManager* manager = m_InputManager.Get()) manager->EnableInputs(false);
  m_InputSnapshots = InputRecordSave::GetReplay();
  if (FSMManager* fsm = FSMManager::Instance()) fsm->ChangePhase(GamePhase::GAME);
  m_Time = 0.0f;
  m_StepSnapshot = 0;
  m_RecordState = ERecordState::REPLAY;
}

void InputRecordManager::Update() {
  AttachToInputManager();
  if (m_RecordState == ERecordState::REPLAY) ReplayStep();
}

// The clock advances once every update has run, so every event of a frame,
// whichever component raised it, carries the same time.
void InputRecordManager::LateUpdate() {
  if (m_RecordState != ERecordState::NONE) m_Time += Time::DeltaTime();
}

void InputRecordManager::ReplayStep() {
  InputManager* manager = m_InputManager.Get();
  if (!manager) return;
  const float frameEnd = m_Time + Time::DeltaTime();
  const int count = static_cast<int>(m_InputSnapshots.size());
  while (m_StepSnapshot < count) {
    const InputSnapshot& snapshot = m_InputSnapshots[m_StepSnapshot];
    // The controllers read this position; it already shows the next event's.
    manager->touchPosition(Vector3(snapshot.m_TouchPosition.x, snapshot.m_TouchPosition.y, 0.0f));
    if (frameEnd <= snapshot.m_TimeFrame) return;
    ++m_StepSnapshot;
    Dispatch(snapshot);
    // A listener may have ended the replay or reloaded the world.
    if (m_RecordState != ERecordState::REPLAY || !m_InputManager.IsAlive()) return;
  }
  EndReplay();
}

void InputRecordManager::Dispatch(const InputSnapshot& snapshot) {
  InputManager& manager = *m_InputManager.Get();
  switch (snapshot.m_TouchState) {
    case ETouchState::TouchUp:
      manager.m_IsTouching = false;
      manager.OnTouchUp.Invoke();
      break;
    case ETouchState::Touch: manager.OnTouch.Invoke(); break;
    case ETouchState::TouchDown:
      // Not judged again by the real pointer: see the header.
      manager.m_IsTouching = true;
      manager.OnTouchDown.Invoke();
      break;
  }
}

void InputRecordManager::EndReplay() {
  m_RecordState = ERecordState::NONE;
  onReplayEnded.Invoke();
  if (InputManager* manager = m_InputManager.Get()) manager->EnableInputs(true);
}

}  // namespace straddle
