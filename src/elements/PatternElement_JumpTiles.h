#pragma once
// PatternElement_JumpTiles: a row of jump tiles across the run. The player
// jumps to the element and must land with the right foot on one of its tiles.
//
//   Play(player)      one automatic jump to the element's position
//   OnJumpEnded       the landing: no tile under the right foot kills the
//                     player (unless a second life absorbs it); otherwise,
//                     or once absorbed, every tile bounces and the player
//                     moves on to the next element
//   Pass()            every tile is passed, in order (JumpTile::Pass)

#include <vector>

#include "elements/PatternElement.h"
#include "engine/Math.h"

namespace straddle {

class JumpTile;

class PatternElement_JumpTiles : public PatternElement {
public:
  void Describe(Fields& fields) override;

  void Play(Player* player) override;
  void Pass() override;
  void OnJumpEnded(Vector3 footPos, float jumpHeight);
  // The middle of the tile nearest the right foot; with miss, beyond the row's outer edge.
  bool BotFootTarget(const Player& player, bool miss, float& footX) const override;

  // --- Authored: the row's tiles, in order ---
  std::vector<JumpTile*> m_Tiles;
};

}  // namespace straddle
