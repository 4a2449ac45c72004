/*
 * Forwards a tap on the button to the chest view together with the chest's index, and switches
 * between the two captions; what a tap leads to is decided by the view.
 */
#include "rewards/ChestButton.h"

#include "engine/Button.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "screens/ChestView.h"

namespace straddle {

STRADDLE_COMPONENT(ChestButton);

void ChestButton::Describe(Fields& _Fields) {
  _Fields.Required("m_Index", m_Index);
  _Fields.Required("m_Button", m_Button);
  _Fields.Required("m_OpenText", m_OpenText);
  _Fields.Required("m_Video", m_Video);
  _Fields.Required("m_ChestView", m_ChestView);
  // Checked after the fields are read, so it tests the authored index.
  if (m_Index < 0 || m_Index >= ChestView::c_ChestCount)
    _Fields.Fail(_Fields.Where("m_Index"), "must name one of the " + std::to_string(ChestView::c_ChestCount) + " chests");
}

void ChestButton::Awake() {
  // The handler captures this, so OnDestroy removes it under the same key; left registered, it
  // would point to a destroyed component.
  m_Button->onClick.Add(this, [this] { OnClick(); });
}

void ChestButton::OnDestroy() { m_Button->onClick.Remove(this); }

void ChestButton::SetInteractable(bool _Interactable) { m_Button->SetInteractable(_Interactable); }

void ChestButton::SetVideoMode(bool _VideoMode) {
  m_OpenText->SetActive(!_VideoMode);
  m_Video->SetActive(_VideoMode);
}

void ChestButton::OnClick() { m_ChestView->OnChestButton(m_Index); }

}  // namespace straddle
