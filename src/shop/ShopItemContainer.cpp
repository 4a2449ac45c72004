#include "shop/ShopItemContainer.h"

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
  fields.Field("m_Columns", m_Columns).AtLeast(1);
  fields.Field("m_CellSize", m_CellSize);
  fields.Field("m_Spacing", m_Spacing);
}

void ShopItemContainer::SetWidth(float width) {
  const Vector2 size = m_SelfTr->SizeDelta();
  m_SelfTr->SetSizeDelta(Vector2(width, size.y));
}

ShopItemView* ShopItemContainer::AddItem(const std::shared_ptr<ShopItemData>& itemData) {
  GameObject* created = Instantiate(m_ItemView, m_ItemContainer);
  ShopItemView* view = created ? created->GetComponent<ShopItemView>() : nullptr;
  if (!view) {
    Log::Error("ShopItemContainer: the tile template has no ShopItemView");
    return nullptr;
  }
  if (auto* cell = created->GetComponent<Widget>()) {
    cell->SetAnchors(Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f));
    cell->SetSizeDelta(m_CellSize);
    cell->SetAnchoredPosition(CellPosition(static_cast<int>(m_ShopItems.size())));
  }
  view->Init(itemData);
  m_ShopItems.push_back(view);
  return view;
}

// The centre of cell index: rows from the top, each row centred across.
Vector2 ShopItemContainer::CellPosition(int index) const {
  const int column = index % m_Columns;
  const int row = index / m_Columns;
  const Vector2 pitch = m_CellSize + m_Spacing;
  const float x = (static_cast<float>(column) - static_cast<float>(m_Columns - 1) * 0.5f) * pitch.x;
  const float y = -(static_cast<float>(row) * pitch.y + m_CellSize.y * 0.5f);
  return Vector2(x, y);
}

}  // namespace straddle
