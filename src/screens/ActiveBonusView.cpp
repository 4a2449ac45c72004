/*
 * Fills a menu badge from a bonus and its remaining levels, hiding the count when it is too low to
 * show.
 */
#include "screens/ActiveBonusView.h"

#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "rewards/BonusData.h"

namespace straddle {

STRADDLE_COMPONENT(ActiveBonusView);

namespace {
// Below this many levels left the badge shows no number.
constexpr int c_MinShownCount = 2;
}  // namespace

void ActiveBonusView::Describe(Fields& _Fields) {
  _Fields.Required("m_Icon", m_Icon);
  _Fields.Required("m_CountContainer", m_CountContainer);
  _Fields.Required("m_CountText", m_CountText);
}

void ActiveBonusView::Init(const BonusData& _BonusData, int _RemainingLevels) {
  m_Icon->SetSprite(_BonusData.m_Icon);
  const bool showCount = _RemainingLevels >= c_MinShownCount;
  // Set both ways, so a repeated Init can bring the count back; while it is hidden, the text keeps
  // its earlier value.
  m_CountContainer->SetActive(showCount);
  if (showCount) m_CountText->SetText(std::to_string(_RemainingLevels));
}

}  // namespace straddle
