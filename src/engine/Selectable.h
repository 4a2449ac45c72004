#pragma once
// Selectable: what Button and Toggle share — a widget the finger presses.
//
//   interactable    its own switch; IsInteractable() also asks the canvas groups
//   targetGraphic   tinted with the state's colour (default: a Graphic on this object)
//   normal / pressed / disabled colours, laid over the graphic's own colour
//
// The UI system delivers the pointer: a press starts when the finger goes
// down over it while it is interactable, shows PRESSED while the finger stays
// over it, and clicks when the finger comes up over it and it is still
// interactable. A scroll view that starts dragging cancels the press.
// A tap on one whose own switch is off (while its screen would take taps)
// reaches OnLockedClick instead, so a locked button can say why.
//
// Authored fields: m_Interactable, m_TargetGraphic (object path),
// m_NormalColor, m_PressedColor, m_DisabledColor.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Graphic;

enum class SelectionState { NORMAL, PRESSED, DISABLED };

class Selectable : public Component {
public:
  void Describe(Fields& fields) override;

  bool Interactable() const { return m_Interactable; }
  void SetInteractable(bool interactable);
  // Its own flag, active and enabled, and every canvas group above allows it.
  bool IsInteractable() const;
  // Only its own switch is off: active, enabled, and its groups take taps.
  bool IsLocked() const;

  Graphic* TargetGraphic() const { return m_TargetGraphic.Get(); }
  void SetTargetGraphic(Graphic* graphic);
  const Color& NormalColor() const { return m_NormalColor; }
  const Color& PressedColor() const { return m_PressedColor; }
  const Color& DisabledColor() const { return m_DisabledColor; }
  void SetColors(const Color& normal, const Color& pressed, const Color& disabled);

  SelectionState State() const;
  // A press is in progress (whether or not the finger is over it now).
  bool IsPressed() const { return m_Pressed; }

  // --- Pointer events (called by the UI system) ---
  void OnPointerDown();
  // over: the finger is over this selectable now.
  void OnPointerMove(bool over);
  // Ends the press; clicks when over and still interactable.
  void OnPointerUp(bool over);
  // Ends the press without a click (a drag took the pointer over).
  void CancelPress();
  // A press began and ended over it while it was locked.
  void OnLockedTap() {
    if (IsLocked()) OnLockedClick();
  }

protected:
  Selectable() = default;
  // What a click does.
  virtual void OnClick() = 0;
  virtual void OnLockedClick() {}

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Group changes show in the tint by the end of the frame.
  void LateUpdate() override;
  void ApplyTint();

private:
  Ref<Graphic> m_TargetGraphic;
  // The last tint given and what it was worked out from. Its own state and
  // colours change only through calls that tint again; the groups above
  // change only with GameObject::Stamp; so while neither the stamp nor the
  // graphic's tint moved, the frame's tint is already there.
  const Graphic* m_Tinted = nullptr;
  Color m_Tint;
  unsigned m_TintStamp = 0;
  Color m_NormalColor = Color::White();
  Color m_PressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color m_DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  bool m_Interactable = true;
  bool m_Pressed = false;
  bool m_PointerOver = false;
};

}  // namespace engine
