/*
 * Builds a one-line snapshot of the player's progress from two sources: the key-value store gives
 * level, currency and bonus counts, while the asset catalogues supply the shop items and bonuses
 * to ask about. It writes nothing itself.
 */
#include "SavedProgress.h"

#include "engine/App.h"
#include "engine/Assets.h"
#include "engine/Store.h"
#include "framework/SaveManager.h"
#include "rewards/BonusData.h"
#include "rewards/BonusManager.h"
#include "shop/ShopItemData.h"
#include "shop/ShopView.h"

namespace straddle {

std::string SavedProgressLine(engine::App& app) {
  engine::KeyValueStore& store = app.Store();
  engine::Assets& assets = app.GetAssets();
  int skins = 0;
  for (const auto& item : assets.LoadAllData<ShopItemData>(ShopView::c_ShopItemsPath))
    if (item->IsUnlocked()) ++skins;
  std::string bonuses;
  for (const auto& bonus : assets.LoadAllData<BonusData>(BonusManager::c_BonusesPath)) {
    bonuses += bonuses.empty() ? "" : ",";
    // A stored count of 0 prints as 0, so it stays distinct from a bonus with no entry.
    bonuses += bonus->AssetName() + "=" +
               (store.HasKey(bonus->m_SaveKey) ? std::to_string(store.GetInt(bonus->m_SaveKey)) : "-");
  }
  return "saved level " + std::to_string(store.GetInt(SaveManager::c_LevelSaveKey, 1)) + " currency " +
         std::to_string(store.GetInt(SaveManager::c_CurrencyKey, 0)) + " skins " + std::to_string(skins) + " bonuses " +
         (bonuses.empty() ? "-" : bonuses);
}

}  // namespace straddle
