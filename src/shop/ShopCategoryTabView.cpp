/*
 * Forwards a tap on the tab's button to the ShopView together with the tab's category, and lets
 * the shop set its title, opacity and interactability.
 */
#include "shop/ShopCategoryTabView.h"

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Text.h"
#include "shop/ShopView.h"

namespace straddle {

STRADDLE_COMPONENT(ShopCategoryTabView);

void ShopCategoryTabView::Describe(Fields& fields) {
  fields.Required("m_CanvasGroup", m_CanvasGroup);
  fields.Required("m_Title", m_Title);
  fields.Required("m_Button", m_Button);
}

void ShopCategoryTabView::Awake() {
  m_Button->onClick.Add(this, [this] { OnSelect(); });
}

void ShopCategoryTabView::OnDestroy() {
  // The button may be destroyed before the tab, so it is touched only while alive; otherwise the
  // handler capturing this must go.
  if (engine::IsAlive(m_Button)) m_Button->onClick.Remove(this);
}

void ShopCategoryTabView::Init(ShopCategory category) {
  m_ShopCategory = category;
  m_Title->SetText(ShopCategoryName(category));
}

void ShopCategoryTabView::SetInteractable(bool interactable) { m_Button->SetInteractable(interactable); }

void ShopCategoryTabView::SetOpacity(float opacity) { m_CanvasGroup->SetAlpha(opacity); }

void ShopCategoryTabView::OnSelect() {
  // m_ShopView is not an authored field; until it is assigned, a tap does nothing.
  if (m_ShopView) m_ShopView->OnSelectCategory(m_ShopCategory);
}

}  // namespace straddle
