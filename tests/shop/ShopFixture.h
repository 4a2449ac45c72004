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
  // Loads (or reloads) the game scene at _Level and runs its first frame.
  void Load(int _Level = 2);

  ShopView& Shop() { return *ShopView::Instance(); }
  KeyValueStore& Store() { return m_Driver.GetApp().Store(); }
  int Currency() { return Store().GetInt("Currency"); }
  void SetCurrency(int _Currency) { Store().SetInt("Currency", _Currency); }
  std::vector<ShopView::ShopItem>& Items(ShopCategory _Category) { return Shop().m_Items[static_cast<int>(_Category)]; }
  // Owns every skin of the category but the first _LeftLocked locked ones.
  void OwnAllBut(ShopCategory _Category, int _LeftLocked);
  std::vector<std::string> LockedNames(ShopCategory _Category);
  // Runs a purchase to its end.
  void BuyAndWait();

  HeadlessDriver m_Driver{HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .loadBuildScenes = false}};
};

}  // namespace shop_test
