/*
 * Gives typed access to the application's key-value store under keys built from a prefix, a name
 * and a version. Each read, write and single delete passes through GetKey, so managers with
 * different prefixes or versions can share the store.
 */
#include "services/ADataManager.h"

#include "engine/App.h"

namespace straddle {
namespace {
KeyValueStore& Store() { return App::Current().Store(); }
}  // namespace

ADataManager::ADataManager(std::string _Prefix, int _Version) : _version(_Version), _prefix(std::move(_Prefix)) {}

std::string ADataManager::GetKey(std::string_view _Key) const {
  // Prefix "game_", key "Coins" and version 2 give "game_Coins2". With another version, values
  // saved under the old one are no longer found and reads return their defaults.
  return _prefix + std::string(_Key) + std::to_string(_version);
}

bool ADataManager::HasKey(std::string_view _Key) const { return Store().HasKey(GetKey(_Key)); }
void ADataManager::DeleteKey(std::string_view _Key) { Store().DeleteKey(GetKey(_Key)); }

void ADataManager::DeleteAll(bool _ForceDeletion) {
  // Clears the store without regard to prefix or version; without the flag the call does nothing.
  if (_ForceDeletion) Store().DeleteAll();
}

void ADataManager::ForceSave() { Store().Save(); }

int ADataManager::GetInt(std::string_view _Key, int _DefaultValue) const { return Store().GetInt(GetKey(_Key), _DefaultValue); }
void ADataManager::SetInt(std::string_view _Key, int _Value) { Store().SetInt(GetKey(_Key), _Value); }

bool ADataManager::GetBool(std::string_view _Key, bool _DefaultValue) const {
  // Booleans are stored as integers and only 1 reads as true.
  return Store().GetInt(GetKey(_Key), _DefaultValue ? 1 : 0) == 1;
}
void ADataManager::SetBool(std::string_view _Key, bool _Value) { SetInt(_Key, _Value ? 1 : 0); }

float ADataManager::GetFloat(std::string_view _Key, float _DefaultValue) const {
  return Store().GetFloat(GetKey(_Key), _DefaultValue);
}
void ADataManager::SetFloat(std::string_view _Key, float _Value) { Store().SetFloat(GetKey(_Key), _Value); }

std::string ADataManager::GetString(std::string_view _Key, std::string_view _Value) const {
  return Store().GetString(GetKey(_Key), _Value);
}
void ADataManager::SetString(std::string_view _Key, std::string_view _Value) { Store().SetString(GetKey(_Key), _Value); }

}  // namespace straddle
