/*
 * Converts JSON values into engine types for the Read template in Fields.h, which picks a reader
 * by the field's C++ type. Take looks up a declared key and records it; CheckAllUsed compares that
 * record with the object, so it must run after the last declaration. Readers get the value's full
 * name as _Where and hand it to Fail, which throws, so nothing after a failed check runs.
 */
#include "engine/Fields.h"

#include <cmath>

#include "engine/Template.h"

namespace engine {

// _Object is kept by reference, so the JSON must outlive this Fields.
Fields::Fields(const Json& _Object, std::string _File, std::string _Where, const FieldResolver* _Resolver)
    : m_Object(_Object), m_File(std::move(_File)), m_Where(std::move(_Where)), m_Resolver(_Resolver) {}

const Fields::Json* Fields::Take(const char* _Name) {
  // Recorded before the lookup, so a key present as null still counts as known. It then reads as
  // absent: Field keeps the default, Required throws.
  m_Used.insert(_Name);
  auto it = m_Object.find(_Name);
  if (it == m_Object.end() || it->is_null()) return nullptr;
  return &*it;
}

void Fields::CheckAllUsed() const {
  for (auto it = m_Object.begin(); it != m_Object.end(); ++it)
    if (!m_Used.contains(it.key())) throw AssetError(m_File, Join(it.key()), "is not a field of this kind");
}

float Fields::ReadFloat(const Json& _J, const std::string& _Where) const {
  if (!_J.is_number()) Fail(_Where, "expected a number");
  double v = _J.get<double>();
  if (!std::isfinite(v)) Fail(_Where, "expected a finite number");
  return static_cast<float>(v);
}

long long Fields::ReadInteger(const Json& _J, const std::string& _Where) const {
  // 3 passes but 3.0 does not, since the parser stores it as floating point.
  if (!_J.is_number_integer()) Fail(_Where, "expected a whole number");
  return _J.get<long long>();
}

// _Out needs room for _Count floats, and _Count may be at most 4, the number of axis names. A list
// must match the count exactly; an object may omit axes, so {"y": 2} read as three gives 0, 2, 0.
void Fields::ReadFloats(const Json& _J, float* _Out, int _Count, const std::string& _Where) const {
  static const char* c_Names[] = {"x", "y", "z", "w"};
  if (_J.is_array()) {
    if (static_cast<int>(_J.size()) != _Count) Fail(_Where, "expected " + std::to_string(_Count) + " numbers");
    for (int i = 0; i < _Count; ++i) _Out[i] = ReadFloat(_J[static_cast<size_t>(i)], _Where + "[" + std::to_string(i) + "]");
    return;
  }
  if (_J.is_object()) {
    for (int i = 0; i < _Count; ++i) {
      auto it = _J.find(c_Names[i]);
      _Out[i] = it == _J.end() ? 0.0f : ReadFloat(*it, _Where + "." + c_Names[i]);
    }
    return;
  }
  Fail(_Where, "expected a list of " + std::to_string(_Count) + " numbers");
}

Quaternion Fields::ReadRotation(const Json& _J, const std::string& _Where) const {
  if (_J.is_array() && _J.size() == 4) {
    float q[4];
    ReadFloats(_J, q, 4, _Where);
    // Authored order is x, y, z, w, while the constructor takes w first.
    return glm::normalize(Quaternion(q[3], q[0], q[1], q[2]));
  }
  Vector3 euler;
  ReadFloats(_J, &euler.x, 3, _Where);
  return Rot::Euler(euler);
}

Color Fields::ReadColor(const Json& _J, const std::string& _Where) const {
  if (_J.is_string()) {
    std::string text = _J.get<std::string>();
    if (text.size() != 7 && text.size() != 9) Fail(_Where, "expected \"#RRGGBB\" or \"#RRGGBBAA\"");
    if (text[0] != '#') Fail(_Where, "expected \"#RRGGBB\" or \"#RRGGBBAA\"");
    // Checked digit by digit because stoul would accept a sign or stop early at a stray character.
    for (size_t i = 1; i < text.size(); ++i)
      if (!std::isxdigit(static_cast<unsigned char>(text[i]))) Fail(_Where, "not a hexadecimal colour");
    unsigned long v = std::stoul(text.substr(1), nullptr, 16);
    if (text.size() == 7) return Color::FromRgb(static_cast<std::uint32_t>(v));
    // For "#FF000080" the shift leaves FF0000 as the colour, and 0x80 / 255 gives an alpha of
    // about 0.5.
    return Color::FromRgb(static_cast<std::uint32_t>(v >> 8), static_cast<float>(v & 0xFF) / 255.0f);
  }
  if (_J.is_array() && (_J.size() == 3 || _J.size() == 4)) {
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < _J.size(); ++i) c[i] = ReadFloat(_J[i], _Where + "[" + std::to_string(i) + "]");
    return {c[0], c[1], c[2], c[3]};
  }
  Fail(_Where, "expected \"#RRGGBB\" or [r, g, b, a]");
}

AnimationCurve Fields::ReadCurve(const Json& _J, const std::string& _Where) const {
  if (!_J.is_array()) Fail(_Where, "expected a list of keys");
  std::vector<Keyframe> keys;
  for (size_t i = 0; i < _J.size(); ++i) {
    const Json& k = _J[i];
    std::string where = _Where + "[" + std::to_string(i) + "]";
    if (!k.is_array() || (k.size() != 2 && k.size() != 4)) Fail(where, "expected [time, value] or [time, value, in, out]");
    Keyframe key{};
    key.time = ReadFloat(k[0], where);
    key.value = ReadFloat(k[1], where);
    if (k.size() == 4) {
      // Tangents may be infinite (a step); written as the string "inf".
      auto tangent = [&](const Json& _T) {
        if (_T.is_string() && (_T == "inf" || _T == "-inf")) return _T == "inf" ? INFINITY : -INFINITY;
        return ReadFloat(_T, where);
      };
      key.inTangent = tangent(k[2]);
      key.outTangent = tangent(k[3]);
    }
    keys.push_back(key);
  }
  // Keys may be authored in any order; the constructor sorts them by time.
  return AnimationCurve(std::move(keys));
}

GameObject* Fields::ReadObject(const Json& _J, const std::string& _Where) const {
  // Take already filters a null field, so this serves nulls inside lists and maps.
  if (_J.is_null()) return nullptr;
  if (!_J.is_string()) Fail(_Where, "expected an object path");
  if (!m_Resolver) Fail(_Where, "object references are only allowed in templates and scenes");
  GameObject* object = m_Resolver->ResolveObject(_J.get<std::string>());
  if (!object) Fail(_Where, "no object at the path '" + _J.get<std::string>() + "'");
  return object;
}

std::shared_ptr<const Template> Fields::ReadTemplate(const Json& _J, const std::string& _Where) const {
  if (!_J.is_string()) Fail(_Where, "expected a template path");
  try {
    return Assets::Current().LoadTemplateOrThrow(_J.get<std::string>());
  } catch (const AssetError& e) {
    // Rethrown under the referring file and field, with the inner error's text as the message.
    Fail(_Where, e.what());
  }
}

std::shared_ptr<DataAsset> Fields::ReadDataAsset(const Json& _J, const std::string& _Where,
                                                 std::shared_ptr<DataAsset> (*_Load)(std::string_view)) const {
  if (!_J.is_string()) Fail(_Where, "expected an asset path");
  std::string path = _J.get<std::string>();
  try {
    // _Load is the typed loader Read chose; the result returns as the base class and Read casts it
    // back.
    return _Load(path);
  } catch (const AssetError& e) {
    Fail(_Where, e.what());
  }
}

}  // namespace engine
