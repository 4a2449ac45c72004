/*
 * Fills one milestone card from the values it is given. Init sets everything that depends on the
 * locked state in both directions, so the same card can be reused for another milestone.
 */
#include "screens/UnlockView.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"

namespace straddle {

STRADDLE_COMPONENT(UnlockView);

void UnlockView::Describe(Fields& _Fields) {
  _Fields.Required("m_TitleText", m_TitleText);
  _Fields.Required("m_NameText", m_NameText);
  _Fields.Required("m_LevelToComeText", m_LevelToComeText);
  _Fields.Required("m_LockFilter", m_LockFilter);
  _Fields.Required("m_Icon", m_Icon);
}

void UnlockView::Init(const std::string& _Name, bool _Unlocked, const std::string& _Icon, int _RemainingLevel) {
  m_TitleText->SetText(_Unlocked ? c_UnlockedTitle : c_LockedTitle);
  m_NameText->SetText(_Name);
  m_Icon->SetSprite(_Icon);
  m_LockFilter->GetGameObject().SetActive(!_Unlocked);
  m_LevelToComeText->GetGameObject().SetActive(!_Unlocked);
  // A remaining count of 3 gives "Unlocked in 3 levels". When unlocked, the old text stays but its
  // object is inactive.
  if (!_Unlocked) m_LevelToComeText->SetText("Unlocked in " + std::to_string(_RemainingLevel) + " levels");
}

}  // namespace straddle
