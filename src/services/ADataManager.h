#pragma once
// ADataManager: the publisher layer's typed view of the persistent store.
// Every key is decorated as prefix + key + version ("LEVEL_WON" with the empty
// prefix and version 1 is stored as "LEVEL_WON1"), so a new version of the
// layer can start from clean keys.
//
//   GetInt / GetBool / GetFloat / GetString    the default when the key is absent
//   SetInt / SetBool / SetFloat / SetString    booleans are stored as 1 and 0
//   GetObject<T> / SetObject<T>                JSON text in a string key
//   HasKey / DeleteKey / DeleteAll(force) / ForceSave
//
// A stored object that is not valid JSON of its type reads as the default
// object, with a log line naming the key: the layer never stops on it.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/Log.h"
#include "framework/Straddle.h"

namespace straddle {

class ADataManager : public Component {
public:
  static constexpr const char* c_LogTag = "[Gearloft - Data] ";

  explicit ADataManager(std::string prefix = "", int version = 1);

  std::string GetKey(std::string_view key) const;
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  // Empties the whole store, and only when forceDeletion is true.
  void DeleteAll(bool forceDeletion);
  void ForceSave();

  int GetInt(std::string_view key, int defaultValue) const;
  void SetInt(std::string_view key, int value);
  bool GetBool(std::string_view key, bool defaultValue) const;
  void SetBool(std::string_view key, bool value);
  float GetFloat(std::string_view key, float defaultValue) const;
  void SetFloat(std::string_view key, float value);
  std::string GetString(std::string_view key, std::string_view value) const;
  void SetString(std::string_view key, std::string_view value);

  template <class T>
  T GetObject(std::string_view key, std::string_view value) const;
  template <class T>
  void SetObject(std::string_view key, const T& value) {
    SetString(key, nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }

protected:
  int _version;
  std::string _prefix;
};

template <class T>
T ADataManager::GetObject(std::string_view key, std::string_view value) const {
  const std::string text = GetString(key, value);
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_discarded()) {
    try {
      return json.get<T>();
    } catch (const nlohmann::json::exception&) {
    }
  }
  Log::Warning(std::string(c_LogTag) + GetKey(key) + " does not hold a valid record; it is read as empty");
  return T{};
}

}  // namespace straddle
