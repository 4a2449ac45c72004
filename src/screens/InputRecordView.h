#pragma once
// InputRecordView: the input recorder's overlay, three buttons: record, stop
// and replay. It is a development tool: it shows itself only when the app
// runs as a development build (straddle --dev sets s_Development); otherwise
// it stays hidden, invisible and untouchable, for the whole scene.
//
// Which buttons show follows the recorder's state (RefreshButtons):
//   NONE     record; replay only when a recording is stored
//   RECORD   stop
//   REPLAY   none (the recorder refreshes them when the replay ends)

#include "engine/Object.h"
#include "framework/View.h"

namespace engine {
class Button;
}

namespace straddle {

class InputRecordManager;

class InputRecordView : public View<InputRecordView> {
public:
  // A development build; off for players.
  static inline bool s_Development = false;

  void Describe(Fields& fields) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The buttons' actions.
  void StartRecord();
  void StopRecord();
  void Replay();
  void RefreshButtons();

  Ref<InputRecordManager> m_InputRecordManager;  // looked up when first run

  // --- Authored: the three buttons, shown and hidden as objects ---
  Button* m_RecordObj = nullptr;
  Button* m_StopObj = nullptr;
  Button* m_ReplayObj = nullptr;

private:
  InputRecordManager* Manager();
};

}  // namespace straddle
