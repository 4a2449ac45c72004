/*
 * Fills a shop page with skin tiles, each instantiated from the authored template under the grid's
 * parent and kept in m_ShopItems in the order added.
 */
#include "shop/ShopItemContainer.h"

#include "engine/LayoutGroup.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/Widget.h"
#include "shop/ShopItemView.h"

namespace straddle {

STRADDLE_COMPONENT(ShopItemContainer);

void ShopItemContainer::Describe(Fields& fields) {
  fields.Required("m_SelfTr", m_SelfTr);
  fields.Required("m_ItemContainer", m_ItemContainer);
  fields.Required("m_ItemView", m_ItemView);
}

void ShopItemContainer::SetWidth(float width) {
  // Only x changes; the height is read back and written again.
  const Vector2 size = m_SelfTr->SizeDelta();
  m_SelfTr->SetSizeDelta(Vector2(width, size.y));
}

ShopItemView* ShopItemContainer::AddItem(const std::shared_ptr<ShopItemData>& itemData) {
  GameObject* created = Instantiate(m_ItemView, m_ItemContainer);
  ShopItemView* view = created ? created->GetComponent<ShopItemView>() : nullptr;
  // Covers a failed instantiation as well as a missing component. The caller gets nullptr and
  // m_ShopItems is left alone, so it holds no null entries.
  if (!view) {
    Log::Error("ShopItemContainer: the tile template has no ShopItemView");
    return nullptr;
  }
  // The grid places the new tile in the next cell, at once.
  if (auto* grid = m_ItemContainer->GetGameObject().GetComponent<GridLayoutGroup>()) grid->ApplyLayout();
  view->Init(itemData);
  m_ShopItems.push_back(view);
  return view;
}

}  // namespace straddle
