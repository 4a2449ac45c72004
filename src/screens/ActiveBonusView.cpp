/*
 * Init fills the badge from a bonus and its remaining levels, and switches the number's container
 * on or off by a minimum count.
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

void ActiveBonusView::Describe(Fields& fields) {
  fields.Required("m_Icon", m_Icon);
  fields.Required("m_CountContainer", m_CountContainer);
  fields.Required("m_CountText", m_CountText);
}

void ActiveBonusView::Init(const BonusData& bonusData, int remainingLevels) {
  m_Icon->SetSprite(bonusData.m_Icon);
  // With 2 levels left the container shows "2"; with 1 or fewer it is switched off and the text is
  // left untouched.
  const bool showCount = remainingLevels >= c_MinShownCount;
  m_CountContainer->SetActive(showCount);
  if (showCount) m_CountText->SetText(std::to_string(remainingLevels));
}

}  // namespace straddle
