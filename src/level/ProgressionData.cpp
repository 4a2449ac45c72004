/*
 * Reads the milestone list: the asset must carry its steps, and a step must give its level, while
 * title, sprite and intro pattern may be left out.
 */
#include "level/ProgressionData.h"

#include "engine/Fields.h"
#include "engine/Template.h"

namespace straddle {

void ProgressionStep::Describe(Fields& _Fields) {
  _Fields.Required("m_Level", m_Level);
  _Fields.Field("m_Title", m_Title);
  _Fields.Field("m_Sprite", m_Sprite);
  _Fields.Field("m_IntroPattern", m_IntroPattern);
}

void ProgressionData::Describe(Fields& _Fields) { _Fields.Required("m_Steps", m_Steps); }

}  // namespace straddle
