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

#include "engine/Log.h"
#include "framework/Straddle.h"
#include "engine/Component.h"

namespace straddle {

class ADataManager : public Component {
public:
  static constexpr const char* c_LogTag = "[Gearloft - Data] ";

  explicit ADataManager(std::string _Prefix = "", int _Version = 1);

  std::string GetKey(std::string_view _Key) const;
  bool HasKey(std::string_view _Key) const;
  void DeleteKey(std::string_view _Key);
  // Empties the whole store, and only when _ForceDeletion is true.
  void DeleteAll(bool _ForceDeletion);
  void ForceSave();

  int GetInt(std::string_view _Key, int _DefaultValue) const;
  void SetInt(std::string_view _Key, int _Value);
  bool GetBool(std::string_view _Key, bool _DefaultValue) const;
  void SetBool(std::string_view _Key, bool _Value);
  float GetFloat(std::string_view _Key, float _DefaultValue) const;
  void SetFloat(std::string_view _Key, float _Value);
  std::string GetString(std::string_view _Key, std::string_view _Value) const;
  void SetString(std::string_view _Key, std::string_view _Value);

  template <class T>
  T GetObject(std::string_view _Key, std::string_view _Value) const;
  template <class T>
  void SetObject(std::string_view _Key, const T& _Value) {
    SetString(_Key, nlohmann::json(_Value).dump());
  }

protected:
  int _version;
  std::string _prefix;
};

template <class T>
T ADataManager::GetObject(std::string_view _Key, std::string_view _Value) const {
  const std::string text = GetString(_Key, _Value);
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_discarded()) {
    try {
      return json.get<T>();
    } catch (const nlohmann::json::exception&) {
    }
  }
  Log::Warning(std::string(c_LogTag) + GetKey(_Key) + " does not hold a valid record; it is read as empty");
  return T{};
}

}  // namespace straddle
