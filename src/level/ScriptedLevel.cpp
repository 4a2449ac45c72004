#include "level/ScriptedLevel.h"

#include "engine/Fields.h"
#include "engine/Template.h"

namespace straddle {

void ScriptedLevel::Describe(Fields& fields) {
  fields.Required("m_Patterns", m_Patterns);
  for (size_t i = 0; i < m_Patterns.size(); ++i)
    if (!m_Patterns[i]) fields.Fail(fields.Where("m_Patterns"), "entry " + std::to_string(i) + " names no pattern");
}

}  // namespace straddle
