/*
 * Keeps a list of borrowed clone pointers and forwards the player's snapshots to them. Clones must
 * unregister before they die, or the next snapshot would reach a dead object.
 */
#include "player/CloneManager.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "player/PlayerClone.h"

namespace straddle {

STRADDLE_COMPONENT(CloneManager);

void CloneManager::RegisterClone(PlayerClone* _PlayerClone) { m_Clones.push_back(_PlayerClone); }

void CloneManager::UnregisterClone(PlayerClone* _PlayerClone) {
  // Removes every occurrence; an unknown pointer changes nothing.
  m_Clones.erase(std::remove(m_Clones.begin(), m_Clones.end(), _PlayerClone), m_Clones.end());
}

void CloneManager::SnapshotPlayer(bool _HasAnimTrigger, const std::string& _AnimTrigger) {
  for (PlayerClone* clone : m_Clones) clone->SnapshotPlayer(_HasAnimTrigger, _AnimTrigger);
}

}  // namespace straddle
