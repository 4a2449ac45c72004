#pragma once
// ShopData: the shop's prices and its rewarded-ad payout ("ShopData").
//
//   {"m_VideoReward": 100, "m_CommonSkinStartPrice": 500, "m_CommonSkinPriceOffset": 250, ...}
//
// A category's price is its start price plus its offset for every purchase
// already made in it; legendary skins have no price.

#include "engine/DataAsset.h"
#include "framework/Straddle.h"

namespace engine {
class Fields;
}

namespace straddle {

class ShopData : public DataAsset {
public:
  void Describe(Fields& fields) override;

  int m_VideoReward = 0;  // currency for a rewarded ad watched on the shop screen
  int m_CommonSkinStartPrice = 0;
  int m_CommonSkinPriceOffset = 0;
  int m_RareSkinStartPrice = 0;
  int m_RareSkinPriceOffset = 0;
};

}  // namespace straddle
