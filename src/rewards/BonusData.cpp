/*
 * Reads a bonus's fields; only the save key is required.
 */
#include "rewards/BonusData.h"

#include "engine/Fields.h"

namespace straddle {

void BonusData::Describe(Fields& _Fields) {
  _Fields.Required("m_SaveKey", m_SaveKey);
  _Fields.Field("m_Desc", m_Desc);
  _Fields.Field("m_Icon", m_Icon);
}

}  // namespace straddle
