#pragma once
// IChestDisplay: where the level hands the chest prizes of a chest level, in
// opening order (the chest screen implements it).

#include <memory>
#include <vector>

#include "framework/SceneInterface.h"

namespace straddle {

class ChestReward;

class IChestDisplay : public SceneInterface<IChestDisplay> {
public:
  virtual void SetRewards(std::vector<std::shared_ptr<ChestReward>> rewards) = 0;
};

}  // namespace straddle
