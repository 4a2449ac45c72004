/*
 * Fills a card from the arguments of Init. The widget pointers are used without a null test, so
 * Describe must have bound them first.
 */
#include "screens/UnlockView.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"

namespace straddle {

STRADDLE_COMPONENT(UnlockView);

void UnlockView::Describe(Fields& fields) {
  fields.Required("m_TitleText", m_TitleText);
  fields.Required("m_NameText", m_NameText);
  fields.Required("m_LevelToComeText", m_LevelToComeText);
  fields.Required("m_LockFilter", m_LockFilter);
  fields.Required("m_Icon", m_Icon);
}

void UnlockView::Init(const std::string& name, bool unlocked, const std::string& icon, int remainingLevel) {
  m_TitleText->SetText(unlocked ? c_UnlockedTitle : c_LockedTitle);
  m_NameText->SetText(name);
  m_Icon->SetSprite(icon);
  // Both objects are switched on every call, so a card can go from locked to unlocked and back;
  // the countdown text is rewritten only while locked.
  m_LockFilter->GetGameObject().SetActive(!unlocked);
  m_LevelToComeText->GetGameObject().SetActive(!unlocked);
  if (!unlocked) m_LevelToComeText->SetText("Unlocked in " + std::to_string(remainingLevel) + " levels");
}

}  // namespace straddle
