#pragma once
// The game scene as authored, with its skin catalogue, for the shop's tests.
// The store starts empty at level 2 (the first level has no shop button).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Store.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "shop/ShopItemData.h"
#include "shop/ShopItemView.h"
#include "shop/ShopView.h"

namespace shop_test {

using namespace straddle;

class ShopFixture : public ::testing::Test {
protected:
  ShopFixture();
  // Loads (or reloads) the game scene at level and runs its first frame.
  void Load(int level = 2);

  ShopView& Shop() { return *ShopView::Instance(); }
  KeyValueStore& Store() { return m_Driver.GetApp().Store(); }
  int Currency() { return Store().GetInt("Currency"); }
  void SetCurrency(int currency) { Store().SetInt("Currency", currency); }
  std::vector<ShopView::ShopItem>& Items(ShopCategory category) { return Shop().m_Items[static_cast<int>(category)]; }
  // Owns every skin of the category but the first leftLocked locked ones.
  void OwnAllBut(ShopCategory category, int leftLocked);
  std::vector<std::string> LockedNames(ShopCategory category);
  // Runs a purchase to its end.
  void BuyAndWait();

  HeadlessDriver m_Driver{HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .loadBuildScenes = false}};
};

}  // namespace shop_test
