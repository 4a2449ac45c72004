#pragma once
// Fields: how a component or data asset declares its authored fields.
//
//   void JumpTile::Describe(Fields& _F) {
//     _F.Field("m_Width", m_Width);          // optional: absent keeps the default
//     _F.Field("m_Renderer", m_Renderer);    // a component found by object path
//     _F.Required("m_Tiles", m_Tiles);       // absent is an error
//   }
//
// Supported values: bool, integers, enums (as integers), floats, strings,
// Vector2/3/4, Vector2Int, Quaternion (Euler degrees [x, y, z] or [x, y, z, w]),
// Color ("#RRGGBB", "#RRGGBBAA" or [r, g, b, a]), AnimationCurve (keys
// [time, value] or [time, value, in, out]), std::vector of any of these,
// objects by path (GameObject*, Transform*, T* or Ref<T> for a component:
// "" is the template's root, "Body/Foot_R" a descendant), other assets by path
// (std::shared_ptr<const Template>, std::shared_ptr<T> of a DataAsset), and
// std::map<std::string, T> as a JSON object, and any struct with its own
// Describe(Fields&) as a nested JSON object.
//
// A wrong type, a missing required field or an unknown key throws AssetError
// naming the file and the field; the loaders catch it.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/AssetError.h"
#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/DataAsset.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Template;

// Finds objects named by path while a template or scene is being built.
class FieldResolver {
public:
  virtual ~FieldResolver() = default;
  virtual GameObject* ResolveObject(std::string_view _Path) const = 0;
};

class Fields {
public:
  using Json = nlohmann::json;

  Fields(const Json& _Object, std::string _File, std::string _Where = "", const FieldResolver* _Resolver = nullptr);

  template <class T>
  void Field(const char* _Name, T& _Value) {
    if (const Json* j = Take(_Name)) Read(*j, _Value, Join(_Name));
  }
  template <class T>
  void Required(const char* _Name, T& _Value) {
    const Json* j = Take(_Name);
    if (!j) throw AssetError(m_File, Join(_Name), "is required");
    Read(*j, _Value, Join(_Name));
  }
  // Keys the loader itself reads ("type", "enabled") and is not a field.
  void Skip(const char* _Name) { m_Used.insert(_Name); }
  bool Has(const char* _Name) const { return m_Object.contains(_Name); }
  // Throws for the first key that no Field() named: catches typos in assets.
  void CheckAllUsed() const;

  const std::string& File() const { return m_File; }
  // The full name of one of this object's fields, for Fail() after reading.
  std::string Where(std::string_view _Name) const { return Join(_Name); }
  [[noreturn]] void Fail(const std::string& _Where, const std::string& _Message) const {
    throw AssetError(m_File, _Where, _Message);
  }

private:
  const Json* Take(const char* _Name);
  std::string Join(std::string_view _Name) const {
    return m_Where.empty() ? std::string(_Name) : m_Where + "." + std::string(_Name);
  }

  // Non-template parts, in Fields.cpp.
  float ReadFloat(const Json& _J, const std::string& _Where) const;
  long long ReadInteger(const Json& _J, const std::string& _Where) const;
  Color ReadColor(const Json& _J, const std::string& _Where) const;
  AnimationCurve ReadCurve(const Json& _J, const std::string& _Where) const;
  Quaternion ReadRotation(const Json& _J, const std::string& _Where) const;
  void ReadFloats(const Json& _J, float* _Out, int _Count, const std::string& _Where) const;
  GameObject* ReadObject(const Json& _J, const std::string& _Where) const;
  std::shared_ptr<const Template> ReadTemplate(const Json& _J, const std::string& _Where) const;
  std::shared_ptr<DataAsset> ReadDataAsset(const Json& _J, const std::string& _Where,
                                           std::shared_ptr<DataAsset> (*_Load)(std::string_view)) const;

  template <class T>
  static std::shared_ptr<DataAsset> LoadDataAs(std::string_view _Path);

  template <class T>
  static constexpr bool c_IsDescribed = requires(T& _T, Fields& _F) { _T.Describe(_F); };

  template <class T>
  struct IsVector : std::false_type {};
  template <class U, class A>
  struct IsVector<std::vector<U, A>> : std::true_type {};
  template <class T>
  struct IsStringMap : std::false_type {};
  template <class U, class C, class A>
  struct IsStringMap<std::map<std::string, U, C, A>> : std::true_type {};
  template <class T>
  struct IsSharedPtr : std::false_type {};
  template <class U>
  struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {
    using Element = U;
  };
  template <class T>
  struct IsRef : std::false_type {};
  template <class U>
  struct IsRef<Ref<U>> : std::true_type {
    using Element = U;
  };

  template <class T>
  void Read(const Json& _J, T& _Value, const std::string& _Where);

  const Json& m_Object;
  std::string m_File;
  std::string m_Where;
  const FieldResolver* m_Resolver;
  std::unordered_set<std::string> m_Used;
};

}  // namespace engine

#include "engine/Assets.h"

namespace engine {

template <class T>
std::shared_ptr<DataAsset> Fields::LoadDataAs(std::string_view _Path) {
  return Assets::Current().LoadDataOrThrow<T>(_Path);
}

template <class T>
void Fields::Read(const Json& _J, T& _Value, const std::string& _Where) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!_J.is_boolean()) Fail(_Where, "expected true or false");
    _Value = _J.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    _Value = static_cast<T>(ReadInteger(_J, _Where));
  } else if constexpr (std::is_integral_v<T>) {
    _Value = static_cast<T>(ReadInteger(_J, _Where));
  } else if constexpr (std::is_floating_point_v<T>) {
    _Value = static_cast<T>(ReadFloat(_J, _Where));
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!_J.is_string()) Fail(_Where, "expected a string");
    _Value = _J.get<std::string>();
  } else if constexpr (std::is_same_v<T, Vector2>) {
    ReadFloats(_J, &_Value.x, 2, _Where);
  } else if constexpr (std::is_same_v<T, Vector3>) {
    ReadFloats(_J, &_Value.x, 3, _Where);
  } else if constexpr (std::is_same_v<T, Vector4>) {
    ReadFloats(_J, &_Value.x, 4, _Where);
  } else if constexpr (std::is_same_v<T, Vector2Int>) {
    float v[2];
    ReadFloats(_J, v, 2, _Where);
    _Value = Vector2Int(static_cast<int>(v[0]), static_cast<int>(v[1]));
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    _Value = ReadRotation(_J, _Where);
  } else if constexpr (std::is_same_v<T, Color>) {
    _Value = ReadColor(_J, _Where);
  } else if constexpr (std::is_same_v<T, AnimationCurve>) {
    _Value = ReadCurve(_J, _Where);
  } else if constexpr (IsVector<T>::value) {
    if (!_J.is_array()) Fail(_Where, "expected a list");
    T list;
    list.resize(_J.size());
    for (size_t i = 0; i < _J.size(); ++i) {
      typename T::value_type item{};
      Read(_J[i], item, _Where + "[" + std::to_string(i) + "]");
      list[i] = std::move(item);
    }
    _Value = std::move(list);
  } else if constexpr (IsStringMap<T>::value) {
    if (!_J.is_object()) Fail(_Where, "expected an object of named values");
    T map;
    for (auto it = _J.begin(); it != _J.end(); ++it) {
      typename T::mapped_type item{};
      Read(*it, item, _Where + "." + it.key());
      map[it.key()] = std::move(item);
    }
    _Value = std::move(map);
  } else if constexpr (std::is_same_v<T, GameObject*>) {
    _Value = ReadObject(_J, _Where);
  } else if constexpr (std::is_same_v<T, Transform*>) {
    GameObject* o = ReadObject(_J, _Where);
    _Value = o ? &o->GetTransform() : nullptr;
  } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Component, std::remove_pointer_t<T>>) {
    GameObject* o = ReadObject(_J, _Where);
    _Value = nullptr;
    if (o) {
      _Value = o->GetComponent<std::remove_pointer_t<T>>();
      if (!_Value) Fail(_Where, "the object '" + o->Name() + "' has no such component");
    }
  } else if constexpr (IsRef<T>::value) {
    typename IsRef<T>::Element* raw = nullptr;
    Read(_J, raw, _Where);
    _Value = raw;
  } else if constexpr (IsSharedPtr<T>::value) {
    using Element = std::remove_const_t<typename IsSharedPtr<T>::Element>;
    if constexpr (std::is_same_v<Element, Template>) {
      _Value = ReadTemplate(_J, _Where);
    } else {
      static_assert(std::is_base_of_v<DataAsset, Element>, "shared_ptr fields name templates or data assets");
      auto asset = ReadDataAsset(_J, _Where, &LoadDataAs<Element>);
      _Value = std::dynamic_pointer_cast<Element>(asset);
      if (asset && !_Value) Fail(_Where, "the asset is of another kind");
    }
  } else if constexpr (c_IsDescribed<T>) {
    if (!_J.is_object()) Fail(_Where, "expected an object");
    Fields nested(_J, m_File, _Where, m_Resolver);
    _Value.Describe(nested);
    nested.CheckAllUsed();
  } else {
    static_assert(sizeof(T) == 0, "this type cannot be an authored field");
  }
}

}  // namespace engine
