#pragma once
// PatternElement_TutoJumpTile: one tile of the tutorial level. Nobody dies
// here: a landing with the right foot near the right mark counts a hit, any
// other landing a miss, and the level manager keeps the count (the tutorial
// level in GameManager).
//
//   InitSigns(offset)   places the tile's marks; the level calls it before
//                       queueing the element
//   Play(player)        one automatic jump to the element's position
//   OnJumpEnded         a hit: the player's PassTutoElement (on to the next
//                       tile, or the final jump once the tutorial is won),
//                       then the circle outlines and the win colours; a miss:
//                       the player's FailTutoElement, then the fail colours
//   Pass()              the tile is passed (its outline)
//
// The hand-over passes this element before it is painted, so a tile shows
// its outline first and its judgement colours last; a winning hit is not
// passed at all.

#include <vector>

#include "elements/PatternElement.h"
#include "engine/Math.h"

namespace straddle {

class CircleCutout;
class TutoJumpTile;

class PatternElement_TutoJumpTile : public PatternElement {
public:
  void Describe(Fields& fields) override;

  void InitSigns(float offset);
  void Play(Player* player) override;
  void Pass() override;
  void OnJumpEnded(Vector3 footPos, float jumpHeight);
  // The right mark; with miss, beyond its tolerance.
  bool BotFootTarget(const Player& player, bool miss, float& footX) const override;

  // --- Authored ---
  TutoJumpTile* m_TutoJumpTile = nullptr;
  std::vector<CircleCutout*> m_CircleCutouts;  // played on a hit
  Color m_WinAlbedo = Color::White();
  Color m_WinEmission = Color::White();
  Color m_FailAlbedo = Color::White();
  Color m_FailEmission = Color::White();
};

}  // namespace straddle
