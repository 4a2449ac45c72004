#include "screens/MainMenuView.h"

#include "engine/LayoutGroup.h"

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
  // The container's row places the badges side by side, centred; at once, so
  // the new badge is where it belongs before the next frame's layout.
  if (auto* row = m_ActiveBonusContainer->GetComponent<LayoutGroup>()) row->ApplyLayout();
}

}  // namespace straddle
