#pragma once
// Fields: how a component or data asset declares its authored fields.
//
//   void JumpTile::Describe(Fields& f) {
//     f.Field("m_Width", m_Width);          // optional: absent keeps the default
//     f.Field("m_Renderer", m_Renderer);    // a component found by object path
//     f.Required("m_Tiles", m_Tiles);       // absent is an error
//   }
//
// Both return a FieldCheck for what the value read (or kept) must be, each
// failing with the file and the field:
//
//   f.Field("m_Renderer", m_Renderer).Names("the tile's renderer");  // "must name the tile's renderer"
//   f.Required("m_Tiles", m_Tiles).EachNames("tile").NotEmpty();      // "entry 2 names no tile"
//   f.Field("m_Duration", m_Duration).Positive();                     // "must be above 0"
//   f.Field("m_Radius", m_Radius).NotNegative();                      // "must not be negative"
//   f.Field("m_Columns", m_Columns).AtLeast(1);                       // "must be at least 1"
//   f.Field("m_Volume", m_Volume).InRange(0.0f, 1.0f, "expected a volume from 0 to 1");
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
//
// A template reads the same JSON objects each time it is created: it keeps a
// FieldPlan for each, and a reading that asks for the same names in the same
// order as the last one that passed finds each value where it was found then,
// and knows every key to be a field without checking them again.

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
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
  virtual GameObject* ResolveObject(std::string_view path) const = 0;
};

template <class T>
class FieldCheck;

// How one JSON object's fields were read the last time (see Fields).
class FieldPlan {
public:
  FieldPlan() = default;

private:
  friend class Fields;
  struct Step {
    std::string name;
    const nlohmann::json* value;  // null: absent or null
  };
  struct Nested {
    const nlohmann::json* object;
    std::unique_ptr<FieldPlan> plan;
  };
  std::vector<Step> m_Steps;
  // The plans of the described values inside, in the order they were read.
  std::vector<Nested> m_Nested;
  bool m_Passed = false;  // m_Steps are every name a reading asked for, and it found no other key
  bool m_InUse = false;   // a reading of the object is under way
};

class Fields {
public:
  using Json = nlohmann::json;

  Fields(const Json& object, std::string file, std::string where = "", const FieldResolver* resolver = nullptr);
  // A template's reading: file and where outlive the Fields, and plan is the
  // object's own (see FieldPlan).
  Fields(const Json& object, const std::string& file, const std::string& where, const FieldResolver* resolver,
         FieldPlan& plan);
  ~Fields();
  Fields(const Fields&) = delete;
  Fields& operator=(const Fields&) = delete;

  template <class T>
  FieldCheck<T> Field(const char* name, T& value) {
    if (const Json* j = Take(name)) Read(*j, value, FieldPath(name));
    return FieldCheck<T>(*this, name, value);
  }
  template <class T>
  FieldCheck<T> Required(const char* name, T& value) {
    const Json* j = Take(name);
    if (!j) throw AssetError(*m_File, Join(name), "is required");
    Read(*j, value, FieldPath(name));
    return FieldCheck<T>(*this, name, value);
  }
  // Keys the loader itself reads ("type", "enabled") and is not a field.
  void Skip(const char* name) { (void)Take(name); }
  bool Has(const char* name) const { return m_Object.contains(name); }
  // Throws for the first key that no Field() named: catches typos in assets.
  void CheckAllUsed() const;

  const std::string& File() const { return *m_File; }
  // The full name of one of this object's fields, for Fail() after reading.
  std::string Where(std::string_view name) const { return Join(name); }
  [[noreturn]] void Fail(const std::string& where, const std::string& message) const {
    throw AssetError(*m_File, where, message);
  }

private:
  // A field's full name as an error gives it ("m_Steps[2]", "m_Tint.r"),
  // put together only when one is thrown: reading a field makes no string.
  class Path {
  public:
    // A field of an object whose own name is base (or, nested, the path under).
    Path(const std::string& base, std::string_view name) : m_Base(&base), m_Name(name) {}
    struct Under {};
    Path(Under, const Path& under, std::string_view name) : m_Under(&under), m_Name(name) {}
    Path(const Path& parent, size_t index) : m_Parent(&parent), m_Index(index) {}
    Path(const Path& parent, std::string_view key) : m_Parent(&parent), m_Name(key), m_IsKey(true) {}
    std::string Text() const;

  private:
    const std::string* m_Base = nullptr;
    const Path* m_Under = nullptr;
    const Path* m_Parent = nullptr;
    std::string_view m_Name;
    size_t m_Index = 0;
    bool m_IsKey = false;
  };
  [[noreturn]] void Fail(const Path& where, const std::string& message) const { Fail(where.Text(), message); }

  // A described value's fields: the file, resolver and plan come from the outer object.
  Fields(Fields& outer, const Json& object, const Path& where);
  void UsePlan(FieldPlan* plan);
  FieldPlan* NestedPlan(const Json& object);

  const Json* Take(const char* name) {
    // The usual case of a template's reading: the plan's next name, found where it was.
    if (m_Replaying && m_Step < m_Plan->m_Steps.size()) {
      const FieldPlan::Step& step = m_Plan->m_Steps[m_Step];
      if (std::strcmp(step.name.c_str(), name) == 0) {
        ++m_Step;
        return step.value;
      }
    }
    return Find(name);
  }
  const Json* Find(const char* name);
  void LeaveReplay();
  Path FieldPath(const char* name) const {
    return m_WherePath ? Path(Path::Under{}, *m_WherePath, name) : Path(*m_Where, name);
  }
  std::string WhereText() const { return m_WherePath ? m_WherePath->Text() : *m_Where; }
  std::string Join(std::string_view name) const {
    std::string where = WhereText();
    return where.empty() ? std::string(name) : where + "." + std::string(name);
  }
  bool IsUsed(const std::string& key) const;

  // Non-template parts, in Fields.cpp.
  float ReadFloat(const Json& j, const Path& where) const;
  // A whole number within [min, max]; one outside is an error, not a wrapped value.
  long long ReadInteger(const Json& j, const Path& where, long long min, long long max) const;
  template <class T>
  long long ReadIntegerOf(const Json& j, const Path& where) const {
    using Limits = std::numeric_limits<T>;
    constexpr long long c_Max = Limits::max() > static_cast<unsigned long long>(std::numeric_limits<long long>::max())
                                    ? std::numeric_limits<long long>::max()
                                    : static_cast<long long>(Limits::max());
    return ReadInteger(j, where, static_cast<long long>(Limits::min()), c_Max);
  }
  Color ReadColor(const Json& j, const Path& where) const;
  AnimationCurve ReadCurve(const Json& j, const Path& where) const;
  Quaternion ReadRotation(const Json& j, const Path& where) const;
  void ReadFloats(const Json& j, float* out, int count, const Path& where) const;
  GameObject* ReadObject(const Json& j, const Path& where) const;
  std::shared_ptr<const Template> ReadTemplate(const Json& j, const Path& where) const;
  std::shared_ptr<DataAsset> ReadDataAsset(const Json& j, const Path& where,
                                           std::shared_ptr<DataAsset> (*load)(std::string_view)) const;

  template <class T>
  static std::shared_ptr<DataAsset> LoadDataAs(std::string_view path);

  template <class T>
  static constexpr bool c_IsDescribed = requires(T& t, Fields& f) {
    t.Describe(f);
  };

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
  void Read(const Json& j, T& value, const Path& where);

  const Json& m_Object;
  std::string m_FileStore;   // the file, unless it is kept by the caller
  std::string m_WhereStore;  // the same for the object's name
  const std::string* m_File;
  const std::string* m_Where = nullptr;
  const Path* m_WherePath = nullptr;  // a described value's: its name is built only for an error
  const FieldResolver* m_Resolver;
  // The names asked for, few per object: a list is cheaper than a set, and
  // the usual handful stays off the heap.
  static constexpr size_t c_InlineNames = 32;
  std::array<const char*, c_InlineNames> m_Names{};
  size_t m_NameCount = 0;
  std::vector<const char*> m_MoreNames;
  std::vector<std::string> m_ReplayedNames;  // asked for while replaying, before another name came
  FieldPlan* m_Plan = nullptr;
  bool m_Replaying = false;  // every name so far was the plan's, in its order
  size_t m_Step = 0;         // names asked for so far, with a plan
  size_t m_NestedStep = 0;   // described values read so far
};

// What a field's value must be, checked right after it was read; each check
// fails the load with the file and the field, and returns the check for the
// next one.
template <class T>
class FieldCheck {
public:
  FieldCheck(const Fields& fields, const char* name, T& value) : m_Fields(fields), m_Name(name), m_Value(value) {}

  // A reference (object, component, template, data asset) that names nothing:
  // "must name <what>".
  FieldCheck& Names(std::string_view what = "an object") {
    if (!m_Value) Fail("must name " + std::string(what));
    return *this;
  }
  // A list whose entry i names nothing: "entry i names no <what>".
  FieldCheck& EachNames(std::string_view what = "object") {
    for (size_t i = 0; i < m_Value.size(); ++i)
      if (!m_Value[i]) Fail("entry " + std::to_string(i) + " names no " + std::string(what));
    return *this;
  }
  FieldCheck& NotEmpty(std::string_view message = "must not be empty") {
    if (m_Value.empty()) Fail(std::string(message));
    return *this;
  }
  // Above 0; not a number fails too.
  FieldCheck& Positive() {
    if (!(m_Value > T(0))) Fail("must be above 0");
    return *this;
  }
  FieldCheck& NotNegative() {
    if (!(m_Value >= T(0))) Fail("must not be negative");
    return *this;
  }
  FieldCheck& AtLeast(T min) requires std::is_integral_v<T> {
    if (m_Value >= min) return *this;
    // Appended: GCC 12 misreads "literal" + std::to_string(...) as an overlapping copy (-Wrestrict).
    std::string message = "must be at least ";
    message += std::to_string(min);
    Fail(message);
    return *this;
  }
  // Within [min, max].
  FieldCheck& InRange(T min, T max, std::string_view message) {
    if (!(m_Value >= min && m_Value <= max)) Fail(std::string(message));
    return *this;
  }

private:
  [[noreturn]] void Fail(const std::string& message) const { m_Fields.Fail(m_Fields.Where(m_Name), message); }

  const Fields& m_Fields;
  const char* m_Name;
  T& m_Value;
};

}  // namespace engine

#include "engine/Assets.h"

namespace engine {

template <class T>
std::shared_ptr<DataAsset> Fields::LoadDataAs(std::string_view path) {
  return Assets::Current().LoadDataOrThrow<T>(path);
}

template <class T>
void Fields::Read(const Json& j, T& value, const Path& where) {
  // One branch per kind; clang-tidy sees the discarded branches of an
  // instantiation as clones of each other.
  if constexpr (std::is_same_v<T, bool>) {  // NOLINT(bugprone-branch-clone)
    if (!j.is_boolean()) Fail(where, "expected true or false");
    value = j.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    value = static_cast<T>(ReadIntegerOf<std::underlying_type_t<T>>(j, where));
  } else if constexpr (std::is_integral_v<T>) {
    value = static_cast<T>(ReadIntegerOf<T>(j, where));
  } else if constexpr (std::is_floating_point_v<T>) {
    value = static_cast<T>(ReadFloat(j, where));
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) Fail(where, "expected a string");
    value = j.get_ref<const std::string&>();
  } else if constexpr (std::is_same_v<T, Vector2>) {
    ReadFloats(j, &value.x, 2, where);
  } else if constexpr (std::is_same_v<T, Vector3>) {
    ReadFloats(j, &value.x, 3, where);
  } else if constexpr (std::is_same_v<T, Vector4>) {
    ReadFloats(j, &value.x, 4, where);
  } else if constexpr (std::is_same_v<T, Vector2Int>) {
    float v[2];
    ReadFloats(j, v, 2, where);
    // Within half of int's range, so the conversion below cannot overflow.
    constexpr int c_Limit = std::numeric_limits<int>::max() / 2;
    for (float part : v)
      if (std::fabs(part) > static_cast<float>(c_Limit)) Fail(where, "is out of range");
    value = Vector2Int(static_cast<int>(v[0]), static_cast<int>(v[1]));
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    value = ReadRotation(j, where);
  } else if constexpr (std::is_same_v<T, Color>) {
    value = ReadColor(j, where);
  } else if constexpr (std::is_same_v<T, AnimationCurve>) {
    value = ReadCurve(j, where);
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) Fail(where, "expected a list");
    T list;
    list.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      typename T::value_type item{};
      Read(j[i], item, Path(where, i));
      list[i] = std::move(item);
    }
    value = std::move(list);
  } else if constexpr (IsStringMap<T>::value) {
    if (!j.is_object()) Fail(where, "expected an object of named values");
    T map;
    for (auto it = j.begin(); it != j.end(); ++it) {
      typename T::mapped_type item{};
      Read(*it, item, Path(where, std::string_view(it.key())));
      map[it.key()] = std::move(item);
    }
    value = std::move(map);
  } else if constexpr (std::is_same_v<T, GameObject*>) {
    value = ReadObject(j, where);
  } else if constexpr (std::is_same_v<T, Transform*>) {
    GameObject* o = ReadObject(j, where);
    value = o ? &o->GetTransform() : nullptr;
  } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Component, std::remove_pointer_t<T>>) {
    GameObject* o = ReadObject(j, where);
    value = nullptr;
    if (o) {
      value = o->GetComponent<std::remove_pointer_t<T>>();
      if (!value) Fail(where, "the object '" + o->Name() + "' has no such component");
    }
  } else if constexpr (IsRef<T>::value) {
    typename IsRef<T>::Element* raw = nullptr;
    Read(j, raw, where);
    value = raw;
  } else if constexpr (IsSharedPtr<T>::value) {
    using Element = std::remove_const_t<typename IsSharedPtr<T>::Element>;
    if constexpr (std::is_same_v<Element, Template>) {
      value = ReadTemplate(j, where);
    } else {
      static_assert(std::is_base_of_v<DataAsset, Element>, "shared_ptr fields name templates or data assets");
      auto asset = ReadDataAsset(j, where, &LoadDataAs<Element>);
      value = std::dynamic_pointer_cast<Element>(asset);
      if (asset && !value) Fail(where, "the asset is of another kind");
    }
  } else if constexpr (c_IsDescribed<T>) {
    if (!j.is_object()) Fail(where, "expected an object");
    Fields nested(*this, j, where);
    value.Describe(nested);
    nested.CheckAllUsed();
  } else {
    static_assert(sizeof(T) == 0, "this type cannot be an authored field");
  }
}

}  // namespace engine
