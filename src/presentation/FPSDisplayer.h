#pragma once
// FPSDisplayer: the frame-rate read-out of development runs, a red label
// centred on the screen.
//
//   every frame     m_DeltaTime eases towards the frame's real duration by a
//                   tenth of the gap (starting from 0); the label then shows
//                   "<ms, one decimal> ms (<fps, no decimals> fps)"
//   Format          that text for a smoothed frame time
//
// The label is a Text filling this object's own canvas, made at creation,
// drawn above every screen and transparent to the pointer. Each frame formats
// into a fixed buffer and touches the label only when the text changes, so a
// steady frame rate costs no allocation.
//
// Present only in development runs: unless SetEnabledInRuns(true) was called
// before the scene loaded, the component switches itself off at creation and
// makes no label.

#include <cstddef>

#include "engine/Component.h"
#include "framework/Straddle.h"

namespace engine {
class Text;
}

namespace straddle {

class FPSDisplayer : public Component {
public:
  static constexpr float c_Smoothing = 0.1f;
  static constexpr int c_FontSize = 50;
  static constexpr int c_CanvasSortOrder = 1000;  // above every screen
  static constexpr std::size_t c_BufferSize = 48;

  // The development switch: whether scenes that carry a read-out show it.
  static void SetEnabledInRuns(bool enabled) { s_EnabledInRuns = enabled; }
  static bool EnabledInRuns() { return s_EnabledInRuns; }

  void Awake() override;
  void Update() override;

  // Writes "{ms:0.0} ms ({fps:0.} fps)" for a smoothed frame time in seconds
  // into out (always terminated). A frame time of 0, before any frame was
  // measured, reads "0.0 ms (0 fps)".
  static void Format(float deltaTime, char* out, std::size_t size);

  // --- Run time ---
  float m_DeltaTime = 0.0f;  // the smoothed frame time, seconds
  Text* m_Style = nullptr;   // the label, made at creation

private:
  void CreateLabel();
  void ShowDeltaTime();

  static inline bool s_EnabledInRuns = false;
  char m_Buffer[c_BufferSize] = {};
};

}  // namespace straddle
