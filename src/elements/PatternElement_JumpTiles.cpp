/*
 * Judges a single landing on a row of tiles by the x of the right foot. Play starts the jump,
 * whose completion either ends in the player's death or bounces the tiles and hands the player on.
 * Pass later gives the sound, the haptic and each tile's own pass. The bot query answers from the
 * same tiles.
 */
#include "elements/PatternElement_JumpTiles.h"

#include <cmath>
#include <limits>
#include "elements/JumpTile.h"
#include "elements/MoveTile.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Transform.h"
#include "player/Player.h"
#include "presentation/SoundManager.h"
#include "presentation/VibrationManager.h"

namespace straddle {

STRADDLE_COMPONENT(PatternElement_JumpTiles);

void PatternElement_JumpTiles::Describe(Fields& fields) {
  PatternElement::Describe(fields);
  fields.Field("m_Tiles", m_Tiles).EachNames("tile");
}

void PatternElement_JumpTiles::Play(Player* player) {
  m_Player = player;
  m_Player->JumpAuto(
      GetTransform().Position(), nullptr,
      [this](Vector3 footPos, float jumpHeight) { OnJumpEnded(footPos, jumpHeight); }, false, 0.0f);
}

void PatternElement_JumpTiles::OnJumpEnded(Vector3 footPos, float jumpHeight) {
  // One tile under the foot is enough, so the search stops at the first. An empty row leaves this
  // false and counts as a miss.
  bool landed = false;
  for (JumpTile* tile : m_Tiles) {
    if (tile->IsInside(footPos.x)) {
      landed = true;
      break;
    }
  }
  // A second life absorbs the miss: the row then goes on as after a good landing.
  if (!landed && m_Player->Die()) return;

  // The whole row bounces, not just the tile that was hit.
  for (JumpTile* tile : m_Tiles) tile->OnJumpEnded(jumpHeight);
  m_Player->GoToNextElement();
}

bool PatternElement_JumpTiles::BotFootTarget(const Player& player, bool miss, float& footXIn) const {
  if (m_Tiles.empty()) return false;
  if (miss) {
    // Starting from the lowest float lets a row that lies entirely at negative x still set the
    // edge.
    float outer = -std::numeric_limits<float>::max();
    for (const JumpTile* tile : m_Tiles) outer = std::max(outer, tile->GetTransform().Position().x + tile->m_HalfWidth);
    // A rightmost tile at x 2 with half width 0.5 and a foot size of 0.25 gives 2.5 + 0.25 + 1 =
    // 3.75.
    footXIn = outer + player.GetFootSize() + 1.0f;
    return true;
  }
  const float footX = player.GetRightFootPos().x;
  float best = std::numeric_limits<float>::max();
  for (const JumpTile* tile : m_Tiles) {
    // A moving tile is aimed at where it will be at the landing.
    float x = MoveTile::LandingX(*tile, player, GetTransform().Position().z);
    // The strict comparison keeps the earlier tile on a tie: with the foot at 0 and tiles at -1
    // and 1, the one listed first wins.
    if (std::fabs(x - footX) < std::fabs(best - footX)) best = x;
  }
  footXIn = best;
  return true;
}

void PatternElement_JumpTiles::Pass() {
  if (m_SoundManager) m_SoundManager->PlayJump();
  if (m_VibrationManager) m_VibrationManager->LightHaptic();
  for (JumpTile* tile : m_Tiles) tile->Pass();
}

}  // namespace straddle
