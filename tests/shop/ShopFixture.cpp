/*
 * Loads the game scene on a chosen level and brings the skin catalogue into the state a shop test
 * needs. Load() has to come first, since the other helpers work on the ShopView of the loaded
 * scene.
 */
#include "ShopFixture.h"

#include "engine/Template.h"

namespace shop_test {

ShopFixture::ShopFixture() {
  m_Driver.GetWorld().RegisterScene("Game", [](World& world) { Template::BuildScene(world, "Scenes/Game"); });
}

void ShopFixture::Load(int level) {
  Store().SetInt("Level", level);
  ASSERT_TRUE(m_Driver.LoadScene("Game"));
  ASSERT_NE(ShopView::Instance(), nullptr);
  m_Driver.Step();
}

void ShopFixture::OwnAllBut(ShopCategory category, int leftLocked) {
  int left = leftLocked;
  for (ShopView::ShopItem& item : Items(category)) {
    // Skins already owned do not use up leftLocked, so exactly that many stay locked if enough
    // were.
    if (item.m_Data->IsUnlocked()) continue;
    if (left > 0) {
      --left;
      continue;
    }
    item.m_Data->Unlock();
  }
}

std::vector<std::string> ShopFixture::LockedNames(ShopCategory category) {
  std::vector<std::string> names;
  for (ShopView::ShopItem& item : Items(category))
    if (!item.m_Data->IsUnlocked()) names.push_back(item.m_Data->AssetName());
  return names;
}

void ShopFixture::BuyAndWait() {
  Shop().OnBuyButton();
  // Gives the highlight at most 1800 frames to finish.
  ASSERT_TRUE(m_Driver.StepUntil([this] { return !Shop().IsPicking(); }, 60 * 30));
}

}  // namespace shop_test
