/*
 * Turns the values of one JSON object into typed fields and rejects what does not fit with an
 * AssetError that carries the file and the field's full name. Find looks a name up and remembers
 * it, the Read functions convert the value, and CheckAllUsed, called last, compares the object's
 * keys with the remembered names. With a FieldPlan, a reading that passed leaves its names and
 * value pointers behind, and the next reading of that object follows them until it asks for a
 * different name. Those pointers lead into the JSON, which must stay in place and unchanged
 * between readings.
 */
#include "engine/Fields.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/Template.h"

namespace engine {

Fields::Fields(const Json& object, std::string file, std::string whereIn, const FieldResolver* resolver)
    : m_Object(object),
      m_FileStore(std::move(file)),
      m_WhereStore(std::move(whereIn)),
      m_File(&m_FileStore),
      m_Where(&m_WhereStore),
      m_Resolver(resolver) {}

Fields::Fields(const Json& object, const std::string& file, const std::string& where, const FieldResolver* resolver,
               FieldPlan& plan)
    : m_Object(object), m_File(&file), m_Where(&where), m_Resolver(resolver) {
  UsePlan(&plan);
}

// Keeps a pointer to where and builds its text on demand, so the outer path must outlive this
// object. If the outer object reads without a plan, so does the nested one.
Fields::Fields(Fields& outer, const Json& object, const Path& where)
    : m_Object(object), m_File(outer.m_File), m_WherePath(&where), m_Resolver(outer.m_Resolver) {
  if (outer.m_Plan) UsePlan(outer.NestedPlan(object));
}

// Also runs when an exception ends the reading, so the plan can be taken again. A reading that was
// refused the plan has a null m_Plan and leaves the flag to the reading that set it.
Fields::~Fields() {
  if (m_Plan) m_Plan->m_InUse = false;
}

void Fields::UsePlan(FieldPlan* plan) {
  // A reading of the same object inside this one (not one our objects make) goes without.
  if (plan->m_InUse) return;
  m_Plan = plan;
  m_Plan->m_InUse = true;
  m_Replaying = m_Plan->m_Passed;
  // Steps left by a reading that did not pass are dropped. The nested plans stay, since they are
  // matched by their object's address.
  if (!m_Replaying) m_Plan->m_Steps.clear();
}

FieldPlan* Fields::NestedPlan(const Json& object) {
  std::vector<FieldPlan::Nested>& nested = m_Plan->m_Nested;
  // Values read in the same order as last time are matched here; another order falls back to the
  // search below.
  if (m_NestedStep < nested.size() && nested[m_NestedStep].object == &object) return nested[m_NestedStep++].plan.get();
  for (const FieldPlan::Nested& known : nested)
    if (known.object == &object) return known.plan.get();
  // The plan sits behind a unique_ptr, so the returned pointer still holds when a later push_back
  // moves the list.
  nested.push_back({&object, std::make_unique<FieldPlan>()});
  return nested.back().plan.get();
}

// Recurses outwards to the base name: the field m_Tint of entry 2 in m_Steps gives
// "m_Steps[2].m_Tint". An empty base adds no leading dot.
std::string Fields::Path::Text() const {
  if (m_Under) {
    std::string under = m_Under->Text();
    return under.empty() ? std::string(m_Name) : under + "." + std::string(m_Name);
  }
  if (!m_Parent) return m_Base->empty() ? std::string(m_Name) : *m_Base + "." + std::string(m_Name);
  if (m_IsKey) return m_Parent->Text() + "." + std::string(m_Name);
  return m_Parent->Text() + "[" + std::to_string(m_Index) + "]";
}

const Fields::Json* Fields::Find(const char* name) {
  if (m_Replaying) LeaveReplay();
  // Only the pointer is kept, so name must live as long as this reading.
  if (m_NameCount < c_InlineNames)
    m_Names[m_NameCount++] = name;
  else
    m_MoreNames.push_back(name);
  auto it = m_Object.find(name);
  // A JSON null counts as absent: an optional field keeps its default, a required one fails.
  const Json* value = it == m_Object.end() || it->is_null() ? nullptr : &*it;
  if (m_Plan) {
    m_Plan->m_Steps.push_back({name, value});
    ++m_Step;
  }
  return value;
}

// Asked for another name than last time: what was read so far stays the
// plan's start, and the rest is read and kept anew.
void Fields::LeaveReplay() {
  m_Replaying = false;
  m_Plan->m_Passed = false;
  // With a plan of A, B, C and a reading that asks for A and then X, m_Step is 1: only A stays,
  // and Find then appends X.
  m_Plan->m_Steps.resize(m_Step);
  m_ReplayedNames.reserve(m_Step);
  for (const FieldPlan::Step& step : m_Plan->m_Steps) m_ReplayedNames.push_back(step.name);
}

// While replaying, the names asked for are the plan's first m_Step steps; later ones do not count
// yet. After a replay was left, they are m_ReplayedNames plus the names Find collected since.
bool Fields::IsUsed(const std::string& key) const {
  if (m_Replaying) {
    for (size_t i = 0; i < m_Step; ++i)
      if (m_Plan->m_Steps[i].name == key) return true;
    return false;
  }
  for (const std::string& name : m_ReplayedNames)
    if (key == name) return true;
  for (size_t i = 0; i < m_NameCount; ++i)
    if (key == m_Names[i]) return true;
  for (const char* name : m_MoreNames)
    if (key == name) return true;
  return false;
}

void Fields::CheckAllUsed() const {
  // The same names as a reading of this object that passed: so does this one.
  if (m_Replaying && m_Step == m_Plan->m_Steps.size()) return;
  // Looking up a name in a JSON value that is not an object finds nothing, so optional fields
  // merely seemed absent until this check.
  if (!m_Object.is_object()) throw AssetError(*m_File, WhereText(), "expected an object of fields");
  for (auto it = m_Object.begin(); it != m_Object.end(); ++it)
    if (!IsUsed(it.key())) throw AssetError(*m_File, Join(it.key()), "is not a field of this kind");
  if (m_Plan) {
    // Fewer names than the plan's: this reading passed with only those.
    m_Plan->m_Steps.resize(m_Step);
    m_Plan->m_Passed = true;
  }
}

float Fields::ReadFloat(const Json& j, const Path& whereIn) const {
  if (!j.is_number()) Fail(whereIn, "expected a number");
  double v = j.get<double>();
  if (!std::isfinite(v)) Fail(whereIn, "expected a finite number");
  // Past float's range the value would become infinite.
  if (std::fabs(v) > std::numeric_limits<float>::max()) Fail(whereIn, "is out of range");
  return static_cast<float>(v);
}

long long Fields::ReadInteger(const Json& j, const Path& whereIn, long long min, long long max) const {
  if (!j.is_number_integer()) Fail(whereIn, "expected a whole number");
  // Has to come before the conversion to long long: 18446744073709551615 would turn into -1 there
  // and could pass the range test below.
  if (j.is_number_unsigned() && j.get<unsigned long long>() > static_cast<unsigned long long>(max))
    Fail(whereIn, "is out of range");
  const long long value = j.get<long long>();
  if (value < min || value > max) Fail(whereIn, "is out of range");
  return value;
}

// Writes count consecutive floats from out on, so callers pass the first member of a vector whose
// components are adjacent.
void Fields::ReadFloats(const Json& j, float* out, int count, const Path& whereIn) const {
  static const char* c_Names[] = {"x", "y", "z", "w"};
  if (j.is_array()) {
    if (static_cast<int>(j.size()) != count) Fail(whereIn, "expected " + std::to_string(count) + " numbers");
    for (int i = 0; i < count; ++i) {
      const Json& item = j[static_cast<size_t>(i)];
      // The element's name is built only for an error.
      const double v = item.is_number() ? item.get<double>() : 0.0;
      if (item.is_number() && std::isfinite(v))
        out[i] = static_cast<float>(v);
      else
        out[i] = ReadFloat(item, Path(whereIn, static_cast<size_t>(i)));
    }
    return;
  }
  if (j.is_object()) {
    for (int i = 0; i < count; ++i) {
      auto it = j.find(c_Names[i]);
      // A missing component becomes 0 and does not keep the old value: {"y": 2} read as three
      // floats gives 0, 2, 0.
      out[i] = it == j.end() ? 0.0f : ReadFloat(*it, Path(whereIn, std::string_view(c_Names[i])));
    }
    return;
  }
  Fail(whereIn, "expected a list of " + std::to_string(count) + " numbers");
}

Quaternion Fields::ReadRotation(const Json& j, const Path& whereIn) const {
  if (j.is_array() && j.size() == 4) {
    float q[4];
    ReadFloats(j, q, 4, whereIn);
    // Authored as x, y, z, w, while the constructor takes w first. Normalizing lets the author
    // give any length: [0, 0, 0, 2] becomes w = 1.
    return glm::normalize(Quaternion(q[3], q[0], q[1], q[2]));
  }
  Vector3 euler;
  ReadFloats(j, &euler.x, 3, whereIn);
  return Rot::Euler(euler);
}

Color Fields::ReadColor(const Json& j, const Path& whereIn) const {
  if (j.is_string()) {
    const std::string& text = j.get_ref<const std::string&>();
    if (text.size() != 7 && text.size() != 9) Fail(whereIn, "expected \"#RRGGBB\" or \"#RRGGBBAA\"");
    if (text[0] != '#') Fail(whereIn, "expected \"#RRGGBB\" or \"#RRGGBBAA\"");
    for (size_t i = 1; i < text.size(); ++i)
      if (!std::isxdigit(static_cast<unsigned char>(text[i]))) Fail(whereIn, "not a hexadecimal colour");
    // Every character is a hexadecimal digit: the value is theirs, read in place.
    unsigned long v = 0;
    for (size_t i = 1; i < text.size(); ++i) {
      const char c = text[i];
      // Digits sort before letters in ASCII, and setting bit 0x20 makes a letter lower case, so
      // 'F' and 'f' both give 15.
      const unsigned long digit =
          c <= '9' ? static_cast<unsigned long>(c - '0') : static_cast<unsigned long>((c | 0x20) - 'a' + 10);
      v = v * 16 + digit;
    }
    if (text.size() == 7) return Color::FromRgb(static_cast<std::uint32_t>(v));
    // The last two digits are alpha: "#FF800080" splits into the colour 0xFF8000 and 128 / 255,
    // about 0.5.
    return Color::FromRgb(static_cast<std::uint32_t>(v >> 8), static_cast<float>(v & 0xFF) / 255.0f);
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Alpha stays 1 when only three numbers are given. Values are not clamped to 0..1.
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i) c[i] = ReadFloat(j[i], Path(whereIn, i));
    return {c[0], c[1], c[2], c[3]};
  }
  Fail(whereIn, "expected \"#RRGGBB\" or [r, g, b, a]");
}

AnimationCurve Fields::ReadCurve(const Json& j, const Path& whereIn) const {
  if (!j.is_array()) Fail(whereIn, "expected a list of keys");
  std::vector<Keyframe> keys;
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& k = j[i];
    const Path where(whereIn, i);
    if (!k.is_array() || (k.size() != 2 && k.size() != 4))
      Fail(where, "expected [time, value] or [time, value, in, out]");
    // A key of only time and value keeps zero tangents, so the curve is flat there.
    Keyframe key{};
    key.time = ReadFloat(k[0], where);
    key.value = ReadFloat(k[1], where);
    if (k.size() == 4) {
      // Tangents may be infinite (a step); written as the string "inf".
      auto tangent = [&](const Json& t) {
        // JSON has no literal for infinity and ReadFloat accepts finite numbers only, hence the
        // strings.
        if (t.is_string() && (t == "inf" || t == "-inf")) return t == "inf" ? INFINITY : -INFINITY;
        return ReadFloat(t, where);
      };
      key.inTangent = tangent(k[2]);
      key.outTangent = tangent(k[3]);
    }
    keys.push_back(key);
  }
  return AnimationCurve(std::move(keys));
}

GameObject* Fields::ReadObject(const Json& j, const Path& whereIn) const {
  // A field that is null never gets here, as Find treats it as absent; a null entry of a list or
  // map does, and becomes a null pointer that EachNames can report.
  if (j.is_null()) return nullptr;
  if (!j.is_string()) Fail(whereIn, "expected an object path");
  if (!m_Resolver) Fail(whereIn, "object references are only allowed in templates and scenes");
  const std::string& path = j.get_ref<const std::string&>();
  GameObject* object = m_Resolver->ResolveObject(path);
  if (!object) Fail(whereIn, "no object at the path '" + path + "'");
  return object;
}

std::shared_ptr<const Template> Fields::ReadTemplate(const Json& j, const Path& whereIn) const {
  if (!j.is_string()) Fail(whereIn, "expected a template path");
  try {
    return Assets::Current().LoadTemplateOrThrow(j.get_ref<const std::string&>());
  } catch (const AssetError& e) {
    // Thrown anew so that the error names the file and field holding the reference, with the inner
    // error's text as its message.
    Fail(whereIn, e.what());
  }
}

// The load function is chosen by the caller for the wanted asset type, which keeps this part out
// of the templates; the caller also casts the result to that type.
std::shared_ptr<DataAsset> Fields::ReadDataAsset(const Json& j, const Path& whereIn,
                                                 std::shared_ptr<DataAsset> (*load)(std::string_view)) const {
  if (!j.is_string()) Fail(whereIn, "expected an asset path");
  try {
    return load(j.get_ref<const std::string&>());
  } catch (const AssetError& e) {
    Fail(whereIn, e.what());
  }
}

}  // namespace engine
