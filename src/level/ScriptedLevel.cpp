/*
 * Reads the required pattern list, in which each entry must name one.
 */
#include "level/ScriptedLevel.h"

#include "engine/Fields.h"
#include "engine/Template.h"

namespace straddle {

void ScriptedLevel::Describe(Fields& fields) { fields.Required("m_Patterns", m_Patterns).EachNames("pattern"); }

}  // namespace straddle
