/*
 * Judges a single landing on a row of tiles. Play starts the jump, and its completion callback
 * compares the foot's x with the tiles: the element then either stops on a dead player or bounces
 * the row and hands over. The bot's steering works from the same tiles.
 */
#include "elements/PatternElement_JumpTiles.h"

#include "elements/JumpTile.h"
#include "elements/MoveTile.h"
#include <cmath>
#include <limits>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Transform.h"
#include "player/Player.h"
#include "presentation/SoundManager.h"
#include "presentation/VibrationManager.h"

namespace straddle {

STRADDLE_COMPONENT(PatternElement_JumpTiles);

void PatternElement_JumpTiles::Describe(Fields& _Fields) {
  PatternElement::Describe(_Fields);
  _Fields.Field("m_Tiles", m_Tiles);
  for (size_t i = 0; i < m_Tiles.size(); ++i)
    if (!m_Tiles[i]) _Fields.Fail(_Fields.Where("m_Tiles"), "entry " + std::to_string(i) + " names no tile");
}

void PatternElement_JumpTiles::Play(Player* _Player) {
  m_Player = _Player;
  m_Player->JumpAuto(
      GetTransform().Position(), nullptr,
      [this](Vector3 _FootPos, float _JumpHeight) { OnJumpEnded(_FootPos, _JumpHeight); }, false, 0.0f);
}

void PatternElement_JumpTiles::OnJumpEnded(Vector3 _FootPos, float _JumpHeight) {
  // Only the foot's x decides. An empty row leaves this false and so counts as a miss.
  bool landed = false;
  for (JumpTile* tile : m_Tiles) {
    if (tile->IsInside(_FootPos.x)) {
      landed = true;
      break;
    }
  }
  // A second life absorbs the miss: the row then goes on as after a good landing.
  if (!landed && m_Player->Die()) return;

  for (JumpTile* tile : m_Tiles) tile->OnJumpEnded(_JumpHeight);
  m_Player->GoToNextElement();
}

bool PatternElement_JumpTiles::BotFootTarget(const Player& _Player, bool _Miss, float& _FootX) const {
  if (m_Tiles.empty()) return false;
  if (_Miss) {
    // The negated max() is the lowest float, so rows lying wholly at negative x work too; min()
    // would be a tiny positive number.
    float outer = -std::numeric_limits<float>::max();
    for (const JumpTile* tile : m_Tiles) outer = std::max(outer, tile->GetTransform().Position().x + tile->m_HalfWidth);
    // Tiles at x -2 and 2 with half width 0.5 give an outer edge of 2.5; a foot size of 0.25 then
    // puts the aim at 3.75.
    _FootX = outer + _Player.GetFootSize() + 1.0f;
    return true;
  }
  const float footX = _Player.GetRightFootPos().x;
  float best = std::numeric_limits<float>::max();
  for (const JumpTile* tile : m_Tiles) {
    // A moving tile is aimed at where it will be at the landing.
    float x = MoveTile::LandingX(*tile, _Player, GetTransform().Position().z);
    // The strict comparison keeps the earlier tile on a tie: with the foot at 0 and tiles at -1
    // and 1, -1 wins.
    if (std::fabs(x - footX) < std::fabs(best - footX)) best = x;
  }
  _FootX = best;
  return true;
}

void PatternElement_JumpTiles::Pass() {
  if (m_SoundManager) m_SoundManager->PlayJump();
  if (m_VibrationManager) m_VibrationManager->LightHaptic();
  for (JumpTile* tile : m_Tiles) tile->Pass();
}

}  // namespace straddle
