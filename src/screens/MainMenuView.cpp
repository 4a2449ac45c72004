#include "screens/MainMenuView.h"

#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Widget.h"
#include "rewards/BonusData.h"
#include "screens/ActiveBonusView.h"

namespace straddle {

STRADDLE_COMPONENT(MainMenuView);

void MainMenuView::Describe(Fields& fields) {
  View<MainMenuView>::Describe(fields);
  fields.Required("m_LevelText", m_LevelText);
  fields.Required("m_ActiveBonusContainer", m_ActiveBonusContainer);
  fields.Required("m_ActiveBonusView", m_ActiveBonusView);
  fields.Field("m_BadgeSpacing", m_BadgeSpacing);
  if (!m_ActiveBonusView || !m_ActiveBonusView->RootComponent("ActiveBonusView"))
    fields.Fail(fields.Where("m_ActiveBonusView"), "the badge template's root needs an ActiveBonusView");
}

void MainMenuView::Show(int level) {
  View<MainMenuView>::Show();
  m_Level = level;
  m_LevelText->SetText(c_LevelPrefix + std::to_string(level));
}

void MainMenuView::AddActiveBonus(const BonusData& bonusData, int remainingLevels) {
  GameObject* badge = Instantiate(m_ActiveBonusView, &m_ActiveBonusContainer->GetTransform());
  if (!badge) return;  // the template failed to build; that was logged
  badge->GetComponent<ActiveBonusView>()->Init(bonusData, remainingLevels);
  LayOutBadges();
}

// Side by side, the row centred on the container.
void MainMenuView::LayOutBadges() {
  const std::vector<Transform*>& badges = m_ActiveBonusContainer->GetTransform().Children();
  float rowWidth = 0.0f;
  for (Transform* badge : badges)
    if (Widget* widget = badge->GetGameObject().GetComponent<Widget>()) rowWidth += widget->LocalRect().Width();
  rowWidth += m_BadgeSpacing * static_cast<float>(badges.empty() ? 0 : badges.size() - 1);
  float left = -rowWidth * 0.5f;
  for (Transform* badge : badges) {
    Widget* widget = badge->GetGameObject().GetComponent<Widget>();
    if (!widget) continue;
    const float width = widget->LocalRect().Width();
    widget->SetAnchoredPosition({left + width * 0.5f, 0.0f});
    left += width + m_BadgeSpacing;
  }
}

}  // namespace straddle
