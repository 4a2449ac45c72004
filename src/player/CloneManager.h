#pragma once
// CloneManager: hands each frame's snapshot of the player to every clone.
// Clones register themselves at creation and leave at destruction; the
// manager does not own them (the player does).

#include <string>
#include <vector>

#include "framework/SingletonMB.h"

namespace straddle {

class PlayerClone;

class CloneManager : public SingletonMB<CloneManager> {
public:
  std::vector<PlayerClone*> m_Clones;  // in registration order

  void RegisterClone(PlayerClone* playerClone);
  void UnregisterClone(PlayerClone* playerClone);

  // Every registered clone records one state of the player, in list order.
  // Called by the player's after-frame update while it plays with clones.
  void SnapshotPlayer(bool hasAnimTrigger, const std::string& animTrigger);
};

}  // namespace straddle
