#pragma once
// InputManager: the touch hub. Turns the engine's primary pointer into three
// events and remembers where the finger is.
//
//   OnTouchDown   a touch starts outside the UI
//   OnTouch       every frame the touch is held, the frame it starts included
//   OnTouchUp     once, when it ends
//
// A touch that starts over a widget belongs to the UI: it raises nothing, not
// even when it is held or released. While input is disabled the manager
// neither reads the pointer nor raises anything, so a release in that time is
// never seen and the touch stays on.

#include "engine/Event.h"
#include "engine/Math.h"
#include "framework/SingletonMB.h"

namespace straddle {

class InputManager : public SingletonMB<InputManager> {
public:
  using OnTouchType = Event<>::Handler;

  Event<> OnTouchDown;
  Event<> OnTouch;
  Event<> OnTouchUp;

  bool m_InputEnabled = true;
  bool m_IsTouching = false;
  Vector3 m_TouchPosition{0.0f};  // pixels, x right, y up, z 0

  void Update() override;

  // The pointer position in pixels: refreshed from the pointer first while
  // input is enabled, else the last one read or written.
  Vector3 touchPosition();
  void touchPosition(const Vector3& position);

  void EnableInputs(bool enabled);
  void TriggerTouchDown();
  void TriggerTouch();
  void TriggerTouchUp();
  bool IsPointerOverUIObject() const;
};

}  // namespace straddle
