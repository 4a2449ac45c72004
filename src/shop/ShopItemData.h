#pragma once
// ShopItemData: one skin of the shop ("ShopItems/<Name>"); the asset's name
// is the skin's identity.
//
//   {"m_Category": 0, "m_Order": 3, "m_Title": "Lime", "m_PlayerPrefab": "Player/Skins/Lime",
//    "m_UnlockedSprite": "Sprites/Skins/Lime", "m_LockedSprite": "Sprites/Skins/Lime_Locked"}
//
// Ownership lives in the store under "ShopItem_" + name. An ordinary skin is
// owned once the key exists (its value is 0); an ad-unlocked skin keeps the
// number of ads watched for it there and is owned once that reaches
// m_NeededRVCount. Skins unlocked at start are owned whatever is stored.
//
//   IsUnlocked / Unlock / Buy / IsBuyable     ownership
//   GetRVCount / AddRV                         the ad count of an ad-unlocked skin
//   Find(name)                                 the skin of a saved name, or none

#include <memory>
#include <string>

#include "engine/DataAsset.h"
#include "framework/Straddle.h"
#include "shop/ShopCategory.h"

namespace engine {
class Fields;
class Template;
}  // namespace engine

namespace straddle {

class ShopItemData : public DataAsset {
public:
  static constexpr const char* c_SaveKey = "ShopItem_";

  // Checks the category and, for an ad-unlocked skin, that it needs at least one ad.
  void Describe(Fields& fields) override;

  bool IsUnlocked() const;
  // Owned from now on: an ad-unlocked skin gets its full count.
  void Unlock();
  void Buy() { Unlock(); }
  bool IsBuyable() const { return true; }
  // Ads watched for this skin, 0 before the first.
  int GetRVCount() const;
  // One more ad watched; true when that reaches the needed count.
  bool AddRV();

  std::string SaveKey() const { return c_SaveKey + AssetName(); }

  // The skin asset "ShopItems/" + name, or none when no such skin exists
  // (a skin removed from the catalogue, a damaged saved name).
  static std::shared_ptr<ShopItemData> Find(const std::string& name);

  // --- Authored ---
  ShopCategory m_Category = ShopCategory::COMMON;
  int m_Order = 0;  // ascending within the category
  bool m_UnlockedAtStart = false;
  std::string m_Title;
  std::shared_ptr<const Template> m_PlayerPrefab;  // the player worn with this skin
  std::string m_UnlockedSprite;                    // sprite asset paths
  std::string m_LockedSprite;
  bool m_UnlockedByRV = false;
  int m_NeededRVCount = 0;  // with m_UnlockedByRV: ads that unlock it
};

}  // namespace straddle
