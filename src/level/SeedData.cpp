/*
 * Loads the level seeds and can redraw the whole list.
 */
#include "level/SeedData.h"

#include <limits>

#include "engine/Fields.h"
#include "engine/Random.h"

namespace straddle {

void SeedData::Describe(Fields& fields) {
  fields.Field("m_SeedCount", m_SeedCount);
  fields.Required("m_LevelSeeds", m_LevelSeeds).NotEmpty("needs at least one seed");
}

void SeedData::RandomizeSeeds() {
  m_LevelSeeds.clear();
  // The upper bound is exclusive for ints, and a count of 0 or less draws nothing.
  for (int i = 0; i < m_SeedCount; ++i) m_LevelSeeds.push_back(Random::Range(0, std::numeric_limits<int>::max()));
}

}  // namespace straddle
