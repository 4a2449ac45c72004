/*
 * Forwards typed reads and writes to the current App's store, turning each key into its decorated
 * form on the way. The store is asked for on every call and no value is cached here.
 */
#include "services/ADataManager.h"

#include "engine/App.h"

namespace straddle {
namespace {
KeyValueStore& Store() { return App::Current().Store(); }
}  // namespace

ADataManager::ADataManager(std::string prefix, int version) : _version(version), _prefix(std::move(prefix)) {}

std::string ADataManager::GetKey(std::string_view key) const {
  // Prefix "P_", key "GOLD" and version 2 give "P_GOLD2". After a change of prefix or version,
  // older records stay in the store but are no longer found.
  return _prefix + std::string(key) + std::to_string(_version);
}

bool ADataManager::HasKey(std::string_view key) const { return Store().HasKey(GetKey(key)); }
void ADataManager::DeleteKey(std::string_view key) { Store().DeleteKey(GetKey(key)); }

void ADataManager::DeleteAll(bool forceDeletion) {
  // Works on the store itself, so records under other prefixes and versions go too.
  if (forceDeletion) Store().DeleteAll();
}

void ADataManager::ForceSave() { Store().Save(); }

int ADataManager::GetInt(std::string_view key, int defaultValue) const {
  return Store().GetInt(GetKey(key), defaultValue);
}
void ADataManager::SetInt(std::string_view key, int value) { Store().SetInt(GetKey(key), value); }

bool ADataManager::GetBool(std::string_view key, bool defaultValue) const {
  // The default travels as 1 or 0 as well; a stored 2 would read as false.
  return Store().GetInt(GetKey(key), defaultValue ? 1 : 0) == 1;
}
void ADataManager::SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }

float ADataManager::GetFloat(std::string_view key, float defaultValue) const {
  return Store().GetFloat(GetKey(key), defaultValue);
}
void ADataManager::SetFloat(std::string_view key, float value) { Store().SetFloat(GetKey(key), value); }

std::string ADataManager::GetString(std::string_view key, std::string_view value) const {
  return Store().GetString(GetKey(key), value);
}
void ADataManager::SetString(std::string_view key, std::string_view value) { Store().SetString(GetKey(key), value); }

}  // namespace straddle
