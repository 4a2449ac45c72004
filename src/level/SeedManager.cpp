#include "level/SeedManager.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Random.h"

namespace straddle {

STRADDLE_COMPONENT(SeedManager);

void SeedManager::Describe(Fields& fields) { fields.Required("m_SeedData", m_SeedData); }

void SeedManager::Reset() { Random::InitFromTickCount(); }

void SeedManager::Init(int level) {
  const int count = static_cast<int>(m_SeedData->m_LevelSeeds.size());
  // A floored remainder, so a level below 1 (a debug override) still names a slot.
  const int slot = ((level % count) + count) % count;
  Random::InitState(m_SeedData->m_LevelSeeds[slot]);
}

}  // namespace straddle
