#pragma once
// ShopCategory: the three pages of the shop. The value names double as the
// tabs' titles, and the numbers as the suffix of the saved "SkinStep_" keys.

#include <cstdint>

namespace straddle {

enum class ShopCategory : std::int32_t { COMMON = 0, RARE = 1, LEGENDARY = 2 };

inline constexpr int c_ShopCategoryCount = 3;

// "COMMON", "RARE" or "LEGENDARY"; "" for a value outside the enumeration.
const char* ShopCategoryName(ShopCategory category);
// The category's number is a valid one (authored data is checked with it).
bool IsShopCategory(int value);

}  // namespace straddle
