/*
 * Reads one bonus from its asset, where only the save key is mandatory.
 */
#include "rewards/BonusData.h"

#include "engine/Fields.h"

namespace straddle {

void BonusData::Describe(Fields& fields) {
  fields.Required("m_SaveKey", m_SaveKey);
  fields.Field("m_Desc", m_Desc);
  fields.Field("m_Icon", m_Icon);
}

}  // namespace straddle
