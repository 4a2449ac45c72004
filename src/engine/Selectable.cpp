/*
 * Turns pointer events into a state, tints the target graphic to match and calls OnClick when a
 * press ends over the control. The state is worked out on demand from the press flags,
 * m_Interactable and the canvas group, so changes made here reapply the tint at once and
 * LateUpdate picks up those made elsewhere.
 */
#include "engine/Selectable.h"

#include "engine/CanvasGroup.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"

namespace engine {

void Selectable::Describe(Fields& f) {
  f.Field("m_Interactable", m_Interactable);
  f.Field("m_TargetGraphic", m_TargetGraphic);
  f.Field("m_NormalColor", m_NormalColor);
  f.Field("m_PressedColor", m_PressedColor);
  f.Field("m_DisabledColor", m_DisabledColor);
}

void Selectable::SetInteractable(bool interactable) {
  m_Interactable = interactable;
  if (!interactable) m_Pressed = false;
  ApplyTint();
}

bool Selectable::IsInteractable() const {
  return m_Interactable && IsActiveAndEnabled() && CanvasGroup::StateOf(GetGameObject()).interactable;
}

// True when m_Interactable alone blocks input; a control blocked by its canvas group or switched
// off doesn't count.
bool Selectable::IsLocked() const {
  return !m_Interactable && IsActiveAndEnabled() && CanvasGroup::StateOf(GetGameObject()).interactable;
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  // The old graphic goes back to white, or it would keep the last tint once nothing here updates
  // it.
  if (Graphic* old = m_TargetGraphic.Get(); old && old != graphic) old->SetTint(Color::White());
  m_TargetGraphic = graphic;
  ApplyTint();
}

void Selectable::SetColors(const Color& normal, const Color& pressed, const Color& disabled) {
  m_NormalColor = normal;
  m_PressedColor = pressed;
  m_DisabledColor = disabled;
  ApplyTint();
}

SelectionState Selectable::State() const {
  if (!IsInteractable()) return SelectionState::DISABLED;
  // Sliding off a held control shows it as normal, and sliding back shows it pressed again.
  return m_Pressed && m_PointerOver ? SelectionState::PRESSED : SelectionState::NORMAL;
}

void Selectable::OnPointerDown() {
  if (!IsInteractable()) return;
  m_Pressed = true;
  m_PointerOver = true;
  ApplyTint();
}

void Selectable::OnPointerMove(bool over) {
  if (!m_Pressed) return;
  m_PointerOver = over;
  ApplyTint();
}

void Selectable::OnPointerUp(bool over) {
  if (!m_Pressed) return;
  // The press is cleared before OnClick, so a handler sees the control already released.
  // Interactability is checked again because it may have changed since the press.
  m_Pressed = false;
  m_PointerOver = false;
  ApplyTint();
  if (over && IsInteractable()) OnClick();
}

void Selectable::CancelPress() {
  m_Pressed = false;
  m_PointerOver = false;
  ApplyTint();
}

void Selectable::Awake() {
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

void Selectable::LateUpdate() {
  const Graphic* g = m_TargetGraphic.Get();
  if (g && g == m_Tinted && m_TintStamp == GameObject::Stamp() && SameBits(g->Tint(), m_Tint)) return;
  ApplyTint();
}

void Selectable::ApplyTint() {
  // Cleared first, so when no tint can be applied the shortcut in LateUpdate fails and the next
  // one tries again.
  m_Tinted = nullptr;
  Graphic* g = m_TargetGraphic.Get();
  if (!g || !IsActiveAndEnabled()) return;
  switch (State()) {
    case SelectionState::NORMAL: m_Tint = m_NormalColor; break;
    case SelectionState::PRESSED: m_Tint = m_PressedColor; break;
    case SelectionState::DISABLED: m_Tint = m_DisabledColor; break;
  }
  g->SetTint(m_Tint);
  m_Tinted = g;
  m_TintStamp = GameObject::Stamp();
}

}  // namespace engine
