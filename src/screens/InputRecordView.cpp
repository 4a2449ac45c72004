/*
 * Drives the input recorder from three buttons and shows the ones that fit its state. A tap goes
 * to the recorder, then RefreshButtons reads the state back, so the view keeps no copy that could
 * drift. The end of a replay comes as an event, since no tap marks it.
 */
#include "screens/InputRecordView.h"

#include "engine/Button.h"
#include "engine/ComponentRegistry.h"
#include "input/InputRecordManager.h"
#include "input/InputRecordSave.h"

namespace straddle {

STRADDLE_COMPONENT(InputRecordView);

void InputRecordView::Describe(Fields& fields) {
  View<InputRecordView>::Describe(fields);
  fields.Required("m_RecordObj", m_RecordObj);
  fields.Required("m_StopObj", m_StopObj);
  fields.Required("m_ReplayObj", m_ReplayObj);
}

void InputRecordView::Awake() {
  View<InputRecordView>::Awake();
  m_RecordObj->onClick.Add(this, [this] { StartRecord(); });
  m_StopObj->onClick.Add(this, [this] { StopRecord(); });
  m_ReplayObj->onClick.Add(this, [this] { Replay(); });
  InputRecordManager::onReplayEnded.Add(this, [this] { RefreshButtons(); });
}

// The recorder is looked up here rather than at creation: a copy of it that
// came with this scene load steps aside during creation.
void InputRecordView::Start() {
  m_InputRecordManager = Ref<InputRecordManager>(InputRecordManager::Instance());
  // Stopping here leaves the view unshown; the button handlers are already wired by then.
  if (!s_Development) return;
  RefreshButtons();
  Show();
}

void InputRecordView::OnDestroy() {
  InputRecordManager::onReplayEnded.Remove(this);
  // Buttons already destroyed in the teardown are skipped.
  for (Button* button : {m_RecordObj, m_StopObj, m_ReplayObj})
    if (engine::IsAlive(button)) button->onClick.Remove(this);
}

void InputRecordView::StartRecord() {
  if (InputRecordManager* manager = Manager()) manager->StartRecord();
  RefreshButtons();
}

void InputRecordView::StopRecord() {
  if (InputRecordManager* manager = Manager()) manager->Stop();
  RefreshButtons();
}

void InputRecordView::Replay() {
  if (InputRecordManager* manager = Manager()) manager->Replay();
  // If the replay started, all three buttons are now hidden until onReplayEnded.
  RefreshButtons();
}

void InputRecordView::RefreshButtons() {
  InputRecordManager* manager = Manager();
  // Without a recorder the state counts as NONE: record shows, and a tap on it only refreshes.
  const ERecordState state = manager ? manager->m_RecordState : ERecordState::NONE;
  m_RecordObj->GetGameObject().SetActive(state == ERecordState::NONE);
  m_StopObj->GetGameObject().SetActive(state == ERecordState::RECORD);
  m_ReplayObj->GetGameObject().SetActive(state == ERecordState::NONE && InputRecordSave::HasReplay());
}

InputRecordManager* InputRecordView::Manager() {
  // A dead reference is looked up again, and the result can still be null, so callers check it.
  if (!m_InputRecordManager.IsAlive()) m_InputRecordManager = Ref<InputRecordManager>(InputRecordManager::Instance());
  return m_InputRecordManager.Get();
}

}  // namespace straddle
