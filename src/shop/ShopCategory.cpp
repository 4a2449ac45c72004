/*
 * Turns a category into its title and checks raw numbers against the range 0 to
 * c_ShopCategoryCount - 1, so -1 and 3 both fail.
 */
#include "shop/ShopCategory.h"

namespace straddle {

const char* ShopCategoryName(ShopCategory _Category) {
  switch (_Category) {
    case ShopCategory::COMMON:
      return "COMMON";
    case ShopCategory::RARE:
      return "RARE";
    case ShopCategory::LEGENDARY:
      return "LEGENDARY";
  }
  return "";
}

bool IsShopCategory(int _Value) { return _Value >= 0 && _Value < c_ShopCategoryCount; }

}  // namespace straddle
