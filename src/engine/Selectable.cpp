/*
 * Turns pointer events into a press, a click and a tint. m_Pressed records a press in progress and
 * m_PointerOver whether the finger is on it; State combines them with IsInteractable, and
 * ApplyTint shows the result. Code that changes these fields calls ApplyTint afterwards, while
 * LateUpdate catches changes from outside.
 */
#include "engine/Selectable.h"

#include "engine/CanvasGroup.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"

namespace engine {

void Selectable::Describe(Fields& _F) {
  _F.Field("m_Interactable", m_Interactable);
  _F.Field("m_TargetGraphic", m_TargetGraphic);
  _F.Field("m_NormalColor", m_NormalColor);
  _F.Field("m_PressedColor", m_PressedColor);
  _F.Field("m_DisabledColor", m_DisabledColor);
}

void Selectable::SetInteractable(bool _Interactable) {
  m_Interactable = _Interactable;
  // Drops the press, so switching back on before the finger lifts cannot lead to a click.
  if (!_Interactable) m_Pressed = false;
  ApplyTint();
}

bool Selectable::IsInteractable() const {
  return m_Interactable && IsActiveAndEnabled() && CanvasGroup::StateOf(GetGameObject()).interactable;
}

void Selectable::SetTargetGraphic(Graphic* _Graphic) {
  // The old graphic would otherwise keep the tint of the last state.
  if (Graphic* old = m_TargetGraphic.Get(); old && old != _Graphic) old->SetTint(Color::White());
  m_TargetGraphic = _Graphic;
  ApplyTint();
}

void Selectable::SetColors(const Color& _Normal, const Color& _Pressed, const Color& _Disabled) {
  m_NormalColor = _Normal;
  m_PressedColor = _Pressed;
  m_DisabledColor = _Disabled;
  ApplyTint();
}

SelectionState Selectable::State() const {
  if (!IsInteractable()) return SelectionState::DISABLED;
  // Sliding off shows NORMAL but keeps the press; sliding back shows PRESSED again.
  return m_Pressed && m_PointerOver ? SelectionState::PRESSED : SelectionState::NORMAL;
}

void Selectable::OnPointerDown() {
  if (!IsInteractable()) return;
  m_Pressed = true;
  m_PointerOver = true;
  ApplyTint();
}

void Selectable::OnPointerMove(bool _Over) {
  if (!m_Pressed) return;
  m_PointerOver = _Over;
  ApplyTint();
}

void Selectable::OnPointerUp(bool _Over) {
  // After CancelPress the finger's release ends here without a click.
  if (!m_Pressed) return;
  m_Pressed = false;
  m_PointerOver = false;
  ApplyTint();
  // Comes last, so the handler sees the press already finished.
  if (_Over && IsInteractable()) OnClick();
}

void Selectable::CancelPress() {
  m_Pressed = false;
  m_PointerOver = false;
  ApplyTint();
}

void Selectable::Awake() {
  // A graphic that is already set wins over the one on this object.
  if (!m_TargetGraphic) m_TargetGraphic = GetComponent<Graphic>();
  ApplyTint();
}

void Selectable::OnEnable() { ApplyTint(); }

void Selectable::OnDisable() {
  m_Pressed = false;
  m_PointerOver = false;
  // A switched-off selectable leaves its graphic as authored.
  if (Graphic* g = m_TargetGraphic.Get()) g->SetTint(m_NormalColor);
}

void Selectable::ApplyTint() {
  Graphic* g = m_TargetGraphic.Get();
  if (!g || !IsActiveAndEnabled()) return;
  switch (State()) {
    case SelectionState::NORMAL: g->SetTint(m_NormalColor); break;
    case SelectionState::PRESSED: g->SetTint(m_PressedColor); break;
    case SelectionState::DISABLED: g->SetTint(m_DisabledColor); break;
  }
}

}  // namespace engine
