/*
 * Drives the game scene without a display for the shop tests: the level goes into the store, the
 * scene loads and steps, and ownership is then changed or read through the item data.
 */
#include "ShopFixture.h"

#include "engine/Template.h"

namespace shop_test {

ShopFixture::ShopFixture() {
  m_Driver.GetWorld().RegisterScene("Game", [](World& _World) { Template::BuildScene(_World, "Scenes/Game"); });
}

void ShopFixture::Load(int _Level) {
  // Stored before the load, so the scene is built with this level already in place.
  Store().SetInt("Level", _Level);
  ASSERT_TRUE(m_Driver.LoadScene("Game"));
  ASSERT_NE(ShopView::Instance(), nullptr);
  m_Driver.Step();
}

void ShopFixture::OwnAllBut(ShopCategory _Category, int _LeftLocked) {
  int left = _LeftLocked;
  for (ShopView::ShopItem& item : Items(_Category)) {
    if (item.m_Data->IsUnlocked()) continue;
    if (left > 0) {
      --left;
      continue;
    }
    item.m_Data->Unlock();
  }
}

std::vector<std::string> ShopFixture::LockedNames(ShopCategory _Category) {
  std::vector<std::string> names;
  for (ShopView::ShopItem& item : Items(_Category))
    if (!item.m_Data->IsUnlocked()) names.push_back(item.m_Data->AssetName());
  return names;
}

void ShopFixture::BuyAndWait() {
  Shop().OnBuyButton();
  // Fails after 1800 steps instead of waiting forever.
  ASSERT_TRUE(m_Driver.StepUntil([this] { return !Shop().IsPicking(); }, 60 * 30));
}

}  // namespace shop_test
