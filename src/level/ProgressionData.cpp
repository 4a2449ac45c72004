/*
 * Reads the milestone list: the list and each step's level are required, while title, sprite and
 * intro pattern may be left out.
 */
#include "level/ProgressionData.h"

#include "engine/Fields.h"
#include "engine/Template.h"

namespace straddle {

void ProgressionStep::Describe(Fields& fields) {
  fields.Required("m_Level", m_Level);
  fields.Field("m_Title", m_Title);
  fields.Field("m_Sprite", m_Sprite);
  fields.Field("m_IntroPattern", m_IntroPattern);
}

void ProgressionData::Describe(Fields& fields) { fields.Required("m_Steps", m_Steps); }

}  // namespace straddle
