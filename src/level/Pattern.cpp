/*
 * Loads patterns in two ways. Describe reads and checks a whole component, elements included,
 * while PatternDescription::Read takes only the level range and length from a template's root
 * entry. Both send the length through CheckLength, so the two readings apply the same limit.
 */
#include "level/Pattern.h"

#include "elements/PatternElement.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Template.h"

namespace straddle {

STRADDLE_COMPONENT(Pattern);

bool LevelRangeAdmits(const Vector2Int& _LevelRange, int _Level) {
  // A negative bound skips its comparison: [3, -1] admits 3 and up, [-1, -1] admits every level,
  // and [5, 3] admits none.
  return (_LevelRange.x < 0 || _Level >= _LevelRange.x) && (_LevelRange.y < 0 || _Level <= _LevelRange.y);
}

namespace {

// A pattern that does not move the generation on would keep the generator
// laying patterns forever.
void CheckLength(Fields& _Fields, float _Length) {
  // The negated comparison also catches NaN, which a plain "<= 0" test would let through.
  if (!(_Length > 0.0f)) _Fields.Fail(_Fields.Where("m_Length"), "must be above 0");
}

}  // namespace

void Pattern::Describe(Fields& _Fields) {
  _Fields.Field("m_LevelRange", m_LevelRange);
  _Fields.Required("m_Length", m_Length);
  _Fields.Required("m_Elements", m_Elements);
  CheckLength(_Fields, m_Length);
  for (size_t i = 0; i < m_Elements.size(); ++i)
    if (!m_Elements[i]) _Fields.Fail(_Fields.Where("m_Elements"), "entry " + std::to_string(i) + " names no element");
  if (m_Elements.empty()) _Fields.Fail(_Fields.Where("m_Elements"), "a pattern needs at least one element");
}

std::optional<PatternDescription> PatternDescription::Read(const Template& _Template) {
  const nlohmann::json* entry = _Template.RootComponent("Pattern");
  if (!entry) {
    Log::Error(_Template.Path() + ": the root object carries no Pattern");
    return std::nullopt;
  }
  try {
    // Only the numbers: object paths need the created tree.
    Fields fields(*entry, _Template.Path(), "Pattern");
    PatternDescription description;
    fields.Field("m_LevelRange", description.m_LevelRange);
    fields.Required("m_Length", description.m_Length);
    CheckLength(fields, description.m_Length);
    return description;
  } catch (const AssetError& e) {
    // A template that does not read costs one log line and an empty result, so the caller can go
    // on with other patterns.
    Log::Error(e.what());
    return std::nullopt;
  }
}

}  // namespace straddle
