/*
 * Reads a skin's authored data and keeps its ownership in the app's key-value store. One integer
 * per skin serves both kinds: for an ordinary skin the key's presence counts, for an ad-unlocked
 * one its value. Nothing is cached here, so each query reflects the store at that moment.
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

void ShopItemData::Describe(Fields& fields) {
  // Read as a plain int so that the range is checked before the cast to the enumeration.
  int category = 0;
  fields.Required("m_Category", category);
  if (!IsShopCategory(category))
    fields.Fail(fields.Where("m_Category"), "expected 0 (common), 1 (rare) or 2 (legendary)");
  m_Category = static_cast<ShopCategory>(category);
  fields.Field("m_Order", m_Order);
  fields.Field("m_UnlockedAtStart", m_UnlockedAtStart);
  fields.Field("m_Title", m_Title);
  fields.Required("m_PlayerPrefab", m_PlayerPrefab);
  fields.Field("m_UnlockedSprite", m_UnlockedSprite);
  fields.Field("m_LockedSprite", m_LockedSprite);
  fields.Field("m_UnlockedByRV", m_UnlockedByRV);
  fields.Field("m_NeededRVCount", m_NeededRVCount);
  // A skin needing no ad would be owned without one, and its progress bar
  // would divide by zero.
  if (m_UnlockedByRV && m_NeededRVCount < 1)
    fields.Fail(fields.Where("m_NeededRVCount"), "an ad-unlocked skin needs at least one ad");
}

bool ShopItemData::IsUnlocked() const {
  if (m_UnlockedAtStart) return true;
  // The key has to be tested by itself: an ordinary owned skin stores 0, which GetRVCount also
  // answers for a missing key.
  if (!Store().HasKey(SaveKey())) return false;
  // With m_NeededRVCount 3, a stored 2 is not owned yet and 3 is.
  return !m_UnlockedByRV || GetRVCount() >= m_NeededRVCount;
}

void ShopItemData::Unlock() { Store().SetInt(SaveKey(), m_UnlockedByRV ? m_NeededRVCount : 0); }

int ShopItemData::GetRVCount() const { return Store().GetInt(SaveKey(), 0); }

bool ShopItemData::AddRV() {
  const int count = GetRVCount() + 1;
  Store().SetInt(SaveKey(), count);
  // Stays true for ads beyond the needed count, not just for the one that reaches it.
  return count >= m_NeededRVCount;
}

std::shared_ptr<ShopItemData> ShopItemData::Find(const std::string& name) {
  const std::string path = std::string(ShopView::c_ShopItemsPath) + "/" + name;
  // Asked first so that a skin gone from the catalogue is not an error.
  if (name.empty() || !Assets::Current().Exists(path)) return nullptr;
  return Assets::Current().LoadData<ShopItemData>(path);
}

}  // namespace straddle
