#pragma once
// SeedData: one random seed per level slot ("Level/Seeds").
//
//   {"m_SeedCount": 100, "m_LevelSeeds": [1804289383, 846930886, ...]}
//
// Level n plays with m_LevelSeeds[n mod count], so the same level always
// looks the same and the list repeats every count levels.

#include <vector>

#include "engine/DataAsset.h"
#include "framework/Straddle.h"

namespace engine {
class Fields;
}

namespace straddle {

class SeedData : public DataAsset {
public:
  // The seed list must not be empty.
  void Describe(Fields& fields) override;

  // Authoring action, never called in play: replaces the list with
  // m_SeedCount seeds drawn from the shared generator in [0, 2147483646].
  void RandomizeSeeds();

  int m_SeedCount = 100;
  std::vector<int> m_LevelSeeds;
};

}  // namespace straddle
