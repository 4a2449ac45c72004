/*
 * Binds the shop's price numbers and ad payout to their asset keys, all as required fields;
 * ShopView reads them when it builds the catalogue.
 */
#include "shop/ShopData.h"

#include "engine/Fields.h"

namespace straddle {

void ShopData::Describe(Fields& _Fields) {
  _Fields.Required("m_VideoReward", m_VideoReward);
  _Fields.Required("m_CommonSkinStartPrice", m_CommonSkinStartPrice);
  _Fields.Required("m_CommonSkinPriceOffset", m_CommonSkinPriceOffset);
  _Fields.Required("m_RareSkinStartPrice", m_RareSkinStartPrice);
  _Fields.Required("m_RareSkinPriceOffset", m_RareSkinPriceOffset);
}

}  // namespace straddle
