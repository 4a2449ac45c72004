#pragma once
// ShopItemContainer: one category page of the shop, a grid of skin tiles.
//
// Tiles go into the grid parent, whose GridLayoutGroup fills it row by row,
// the block centred across the page and hanging from its top; the page's
// width follows the screen's.

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "framework/Straddle.h"

namespace engine {
class Template;
class Widget;
}  // namespace engine

namespace straddle {

class ShopItemData;
class ShopItemView;

class ShopItemContainer : public Component {
public:
  void Describe(Fields& fields) override;

  // Sets the page's width, keeping its height.
  void SetWidth(float width);
  // A new tile for the skin, placed in the next cell of the grid.
  ShopItemView* AddItem(const std::shared_ptr<ShopItemData>& itemData);

  // --- Authored ---
  Widget* m_SelfTr = nullptr;
  Transform* m_ItemContainer = nullptr;  // the grid's parent
  std::shared_ptr<const Template> m_ItemView;

  // --- Run time ---
  std::vector<ShopItemView*> m_ShopItems;
};

}  // namespace straddle
