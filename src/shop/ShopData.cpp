/*
 * Binds the shop's price and payout fields to the asset's entries of the same names; all five are
 * required.
 */
#include "shop/ShopData.h"

#include "engine/Fields.h"

namespace straddle {

void ShopData::Describe(Fields& fields) {
  fields.Required("m_VideoReward", m_VideoReward);
  fields.Required("m_CommonSkinStartPrice", m_CommonSkinStartPrice);
  fields.Required("m_CommonSkinPriceOffset", m_CommonSkinPriceOffset);
  fields.Required("m_RareSkinStartPrice", m_RareSkinStartPrice);
  fields.Required("m_RareSkinPriceOffset", m_RareSkinPriceOffset);
}

}  // namespace straddle
