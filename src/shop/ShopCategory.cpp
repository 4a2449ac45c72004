/*
 * Maps shop categories to their names and range-checks raw category numbers.
 */
#include "shop/ShopCategory.h"

namespace straddle {

const char* ShopCategoryName(ShopCategory category) {
  switch (category) {
    case ShopCategory::COMMON: return "COMMON";
    case ShopCategory::RARE: return "RARE";
    case ShopCategory::LEGENDARY: return "LEGENDARY";
  }
  return "";
}

// Relies on the enumeration running from 0 without gaps: 2 passes, 3 and -1 do not.
bool IsShopCategory(int value) { return value >= 0 && value < c_ShopCategoryCount; }

}  // namespace straddle
