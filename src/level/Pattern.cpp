/*
 * Reads a pattern's level range, length and elements from JSON, either into the live component or,
 * without creating the template, into a description that holds just the numbers. Both ways share
 * one length check, so a length refused by one is refused by the other.
 */
#include "level/Pattern.h"

#include "elements/PatternElement.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Template.h"

namespace straddle {

STRADDLE_COMPONENT(Pattern);

// With {3, -1}, level 2 is refused while level 3 and everything above it pass.
bool LevelRangeAdmits(const Vector2Int& levelRange, int level) {
  return (levelRange.x < 0 || level >= levelRange.x) && (levelRange.y < 0 || level <= levelRange.y);
}

namespace {

// A pattern that does not move the generation on would keep the generator
// laying patterns forever.
void CheckLength(Fields& fields, float length) {
  // The negated comparison makes NaN fail too, along with 0 and negative lengths.
  if (!(length > 0.0f)) fields.Fail(fields.Where("m_Length"), "must be above 0");
}

}  // namespace

void Pattern::Describe(Fields& fields) {
  fields.Field("m_LevelRange", m_LevelRange);
  fields.Required("m_Length", m_Length);
  fields.Required("m_Elements", m_Elements).EachNames("element").NotEmpty("a pattern needs at least one element");
  CheckLength(fields, m_Length);
}

std::optional<PatternDescription> PatternDescription::Read(const Template& tmpl) {
  const nlohmann::json* entry = tmpl.RootComponent("Pattern");
  if (!entry) {
    Log::Error(tmpl.Path() + ": the root object carries no Pattern");
    return std::nullopt;
  }
  // An AssetError raised while reading costs the caller just this template: it ends as a log line
  // and nullopt.
  try {
    // Only the numbers: object paths need the created tree.
    Fields fields(*entry, tmpl.Path(), "Pattern");
    PatternDescription description;
    fields.Field("m_LevelRange", description.m_LevelRange);
    fields.Required("m_Length", description.m_Length);
    CheckLength(fields, description.m_Length);
    return description;
  } catch (const AssetError& e) {
    Log::Error(e.what());
    return std::nullopt;
  }
}

}  // namespace straddle
