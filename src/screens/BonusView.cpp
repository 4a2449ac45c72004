/*
 * AddBonus builds each offer from the template under the container and hands it its bonus; from
 * then on the offer handles its own button. This screen itself sets the title and answers the
 * refusal. The click handler is registered with this object as its key, and OnDestroy removes it
 * by the same key.
 */
#include "screens/BonusView.h"

#include "engine/LayoutGroup.h"

#include <utility>

#include "engine/Button.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Widget.h"
#include "rewards/BonusData.h"
#include "screens/BonusButtonView.h"
#include "screens/TutoView.h"

namespace straddle {

STRADDLE_COMPONENT(BonusView);

void BonusView::Describe(Fields& fields) {
  View<BonusView>::Describe(fields);
  fields.Required("m_BonusDesc", m_BonusDesc);
  fields.Required("m_BonusContainer", m_BonusContainer);
  fields.Required("m_BonusButtonView", m_BonusButtonView);
  fields.Required("m_NoThanksButton", m_NoThanksButton);
  // AddBonus uses the root's BonusButtonView without a null test, so it relies on this check of
  // the template.
  if (!m_BonusButtonView || !m_BonusButtonView->RootComponent("BonusButtonView"))
    fields.Fail(fields.Where("m_BonusButtonView"), "the offer template's root needs a BonusButtonView");
}

void BonusView::Awake() {
  View<BonusView>::Awake();
  m_NoThanksButton->onClick.Add(this, [this] { OnNoThanksButton(); });
}

void BonusView::OnDestroy() {
  // The button can be destroyed before this component, so it is touched only while alive.
  if (engine::IsAlive(m_NoThanksButton)) m_NoThanksButton->onClick.Remove(this);
}

void BonusView::Show() {
  View<BonusView>::Show();
  m_BonusDesc->SetText(c_Title);
}

void BonusView::AddBonus(std::shared_ptr<BonusData> bonusData) {
  GameObject* offer = Instantiate(m_BonusButtonView, &m_BonusContainer->GetTransform());
  if (!offer) return;  // the template failed to build; that was logged
  offer->GetComponent<BonusButtonView>()->Init(std::move(bonusData));
  // The container's column stacks the offers, centred.
  if (auto* column = m_BonusContainer->GetComponent<LayoutGroup>()) column->ApplyLayout();
}

void BonusView::OnNoThanksButton() {
  // With no TutoView present, the screen still hides.
  if (TutoView* tuto = TutoView::Instance()) tuto->Show();
  Hide();
}

}  // namespace straddle
