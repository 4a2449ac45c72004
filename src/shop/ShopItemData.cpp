/*
 * Reads a skin's asset and keeps its ownership in the key-value store. Nothing is cached:
 * IsUnlocked and GetRVCount ask the store on every call, so a write by Unlock or AddRV shows at
 * once in each view of the skin. One integer per skin serves both as the owned mark and as the ad
 * count.
 */
#include "shop/ShopItemData.h"

#include "engine/App.h"
#include "engine/Assets.h"
#include "engine/Fields.h"
#include "engine/Store.h"
#include "engine/Template.h"
#include "shop/ShopView.h"

namespace straddle {

namespace {

KeyValueStore& Store() { return App::Current().Store(); }

}  // namespace

void ShopItemData::Describe(Fields& _Fields) {
  int category = 0;
  // Read as a plain number so the range can be checked; ShopView later uses it as an index into
  // m_Items.
  _Fields.Required("m_Category", category);
  if (!IsShopCategory(category)) _Fields.Fail(_Fields.Where("m_Category"), "expected 0 (common), 1 (rare) or 2 (legendary)");
  m_Category = static_cast<ShopCategory>(category);
  _Fields.Field("m_Order", m_Order);
  _Fields.Field("m_UnlockedAtStart", m_UnlockedAtStart);
  _Fields.Field("m_Title", m_Title);
  _Fields.Required("m_PlayerPrefab", m_PlayerPrefab);
  _Fields.Field("m_UnlockedSprite", m_UnlockedSprite);
  _Fields.Field("m_LockedSprite", m_LockedSprite);
  _Fields.Field("m_UnlockedByRV", m_UnlockedByRV);
  _Fields.Field("m_NeededRVCount", m_NeededRVCount);
  // A skin needing no ad would be owned without one, and its progress bar
  // would divide by zero.
  if (m_UnlockedByRV && m_NeededRVCount < 1)
    _Fields.Fail(_Fields.Where("m_NeededRVCount"), "an ad-unlocked skin needs at least one ad");
}

bool ShopItemData::IsUnlocked() const {
  if (m_UnlockedAtStart) return true;
  if (!Store().HasKey(SaveKey())) return false;
  // With 3 ads needed, a stored 2 is still locked although the key exists.
  return !m_UnlockedByRV || GetRVCount() >= m_NeededRVCount;
}

void ShopItemData::Unlock() { Store().SetInt(SaveKey(), m_UnlockedByRV ? m_NeededRVCount : 0); }

int ShopItemData::GetRVCount() const { return Store().GetInt(SaveKey(), 0); }

// Meant for ad-unlocked skins: on an ordinary one the write alone would create the key and so make
// it owned.
bool ShopItemData::AddRV() {
  const int count = GetRVCount() + 1;
  Store().SetInt(SaveKey(), count);
  return count >= m_NeededRVCount;
}

std::shared_ptr<ShopItemData> ShopItemData::Find(const std::string& _Name) {
  const std::string path = std::string(ShopView::c_ShopItemsPath) + "/" + _Name;
  // Asked first so that a skin gone from the catalogue is not an error.
  if (_Name.empty() || !Assets::Current().Exists(path)) return nullptr;
  return Assets::Current().LoadData<ShopItemData>(path);
}

}  // namespace straddle
