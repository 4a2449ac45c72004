#pragma once
// SeedManager: seeds the shared random generator, from the clock or for a
// level.

#include <memory>

#include "framework/SingletonMB.h"
#include "level/SeedData.h"

namespace straddle {

class SeedManager : public SingletonMB<SeedManager> {
public:
  void Describe(Fields& fields) override;

  // From the tick count: draws that need not repeat.
  void Reset();
  // From the level's slot of m_SeedData: the same level, the same draws.
  void Init(int level);

  std::shared_ptr<SeedData> m_SeedData;
};

}  // namespace straddle
