/*
 * Passes a click on to the chest screen together with its own index, and lets that screen lock it
 * or switch its caption; it keeps no record of what was opened.
 */
#include "screens/ChestButton.h"

#include "engine/Button.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "screens/ChestView.h"

namespace straddle {

STRADDLE_COMPONENT(ChestButton);

void ChestButton::Describe(Fields& fields) {
  // ChestView::OpenChest uses this number directly as an index into its buttons, so it has to stay
  // between 0 and c_ChestCount - 1.
  fields.Required("m_Index", m_Index)
      .InRange(0, ChestView::c_ChestCount - 1,
               "must name one of the " + std::to_string(ChestView::c_ChestCount) + " chests");
  fields.Required("m_Button", m_Button);
  fields.Required("m_OpenText", m_OpenText);
  fields.Required("m_Video", m_Video);
  fields.Required("m_ChestView", m_ChestView);
}

void ChestButton::Awake() {
  m_Button->onClick.Add(this, [this] { OnClick(); });
}

void ChestButton::OnDestroy() { m_Button->onClick.Remove(this); }

void ChestButton::SetInteractable(bool interactable) { m_Button->SetInteractable(interactable); }

void ChestButton::SetVideoMode(bool videoMode) {
  m_OpenText->SetActive(!videoMode);
  m_Video->SetActive(videoMode);
}

void ChestButton::OnClick() { m_ChestView->OnChestButton(m_Index); }

}  // namespace straddle
