/*
 * Keeps the list of registered clones and passes each snapshot on to them.
 */
#include "player/CloneManager.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "player/PlayerClone.h"

namespace straddle {

STRADDLE_COMPONENT(CloneManager);

void CloneManager::RegisterClone(PlayerClone* playerClone) { m_Clones.push_back(playerClone); }

void CloneManager::UnregisterClone(PlayerClone* playerClone) {
  // Removes every occurrence of the pointer and keeps the order of the rest; a clone that is not
  // listed changes nothing.
  m_Clones.erase(std::remove(m_Clones.begin(), m_Clones.end(), playerClone), m_Clones.end());
}

void CloneManager::SnapshotPlayer(bool hasAnimTrigger, const std::string& animTrigger) {
  for (PlayerClone* clone : m_Clones) clone->SnapshotPlayer(hasAnimTrigger, animTrigger);
}

}  // namespace straddle
