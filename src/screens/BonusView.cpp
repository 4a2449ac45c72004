#include "screens/BonusView.h"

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
  fields.Field("m_OfferSpacing", m_OfferSpacing);
  if (!m_BonusButtonView || !m_BonusButtonView->RootComponent("BonusButtonView"))
    fields.Fail(fields.Where("m_BonusButtonView"), "the offer template's root needs a BonusButtonView");
}

void BonusView::Awake() {
  View<BonusView>::Awake();
  m_NoThanksButton->onClick.Add(this, [this] { OnNoThanksButton(); });
}

void BonusView::OnDestroy() {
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
  LayOutOffers();
}

void BonusView::OnNoThanksButton() {
  if (TutoView* tuto = TutoView::Instance()) tuto->Show();
  Hide();
}

// One above the other, the column centred on the container.
void BonusView::LayOutOffers() {
  const std::vector<Transform*>& offers = m_BonusContainer->GetTransform().Children();
  float columnHeight = 0.0f;
  for (Transform* offer : offers)
    if (Widget* widget = offer->GetGameObject().GetComponent<Widget>()) columnHeight += widget->LocalRect().Height();
  columnHeight += m_OfferSpacing * static_cast<float>(offers.empty() ? 0 : offers.size() - 1);
  float top = columnHeight * 0.5f;
  for (Transform* offer : offers) {
    Widget* widget = offer->GetGameObject().GetComponent<Widget>();
    if (!widget) continue;
    const float height = widget->LocalRect().Height();
    widget->SetAnchoredPosition({0.0f, top - height * 0.5f});
    top -= height + m_OfferSpacing;
  }
}

}  // namespace straddle
