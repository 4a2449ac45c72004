/*
 * Connects one tab's button to the shop screen. ShopView creates the tab, sets m_ShopView and then
 * calls Init, after which a click passes the stored category to OnSelectCategory. The tab keeps no
 * selected state of its own: ShopView drives its opacity and whether it can be clicked.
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

void ShopCategoryTabView::Describe(Fields& _Fields) {
  _Fields.Required("m_CanvasGroup", m_CanvasGroup);
  _Fields.Required("m_Title", m_Title);
  _Fields.Required("m_Button", m_Button);
}

void ShopCategoryTabView::Awake() { m_Button->onClick.Add(this, [this] { OnSelect(); }); }

void ShopCategoryTabView::OnDestroy() {
  if (engine::IsAlive(m_Button)) m_Button->onClick.Remove(this);
}

void ShopCategoryTabView::Init(ShopCategory _Category) {
  m_ShopCategory = _Category;
  m_Title->SetText(ShopCategoryName(_Category));
}

void ShopCategoryTabView::SetInteractable(bool _Interactable) { m_Button->SetInteractable(_Interactable); }

void ShopCategoryTabView::SetOpacity(float _Opacity) { m_CanvasGroup->SetAlpha(_Opacity); }

void ShopCategoryTabView::OnSelect() {
  // Null until ShopView has set itself here; a click before that does nothing.
  if (m_ShopView) m_ShopView->OnSelectCategory(m_ShopCategory);
}

}  // namespace straddle
