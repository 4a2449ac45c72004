/*
 * Chains two automatic jumps, each judged in its landing callback: the first ends on the spring,
 * the second at the target by the far tiles. A callback either returns on a real death, so that no
 * further step is started, or begins the next stage. No field records the stage, so the bot's
 * steering works it out from how far the body has come along z.
 */
#include "elements/PatternElement_MegaJump.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "elements/JumpTile.h"
#include "elements/SpringTile.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Transform.h"
#include "player/Player.h"
#include "presentation/SoundManager.h"
#include "presentation/Speedlines.h"

namespace straddle {

STRADDLE_COMPONENT(PatternElement_MegaJump);

namespace {

// The bot's miss lands this far beyond an edge, foot size included.
constexpr float c_BotMissMargin = 1.0f;

}  // namespace

void PatternElement_MegaJump::Describe(Fields& _Fields) {
  PatternElement::Describe(_Fields);
  _Fields.Field("m_SpringTile", m_SpringTile);
  _Fields.Field("m_TargetTr", m_TargetTr);
  _Fields.Field("m_Tiles", m_Tiles);
  // The spring and the target are dereferenced during play without a check, so a missing one has
  // to be reported here.
  if (!m_SpringTile) _Fields.Fail(_Fields.Where("m_SpringTile"), "must name the spring");
  if (!m_TargetTr) _Fields.Fail(_Fields.Where("m_TargetTr"), "must name where the thrown jump lands");
  for (size_t i = 0; i < m_Tiles.size(); ++i)
    if (!m_Tiles[i]) _Fields.Fail(_Fields.Where("m_Tiles"), "entry " + std::to_string(i) + " names no tile");
}

void PatternElement_MegaJump::Awake() {
  PatternElement::Awake();
  m_Speedlines = Speedlines::Instance();
}

void PatternElement_MegaJump::Play(Player* _Player) {
  m_Player = _Player;
  m_Player->JumpAuto(
      GetTransform().Position(), nullptr,
      [this](Vector3 _FootPos, float _JumpHeight) { OnJumpEnded(_FootPos, _JumpHeight); }, false, 0.0f);
}

void PatternElement_MegaJump::OnJumpEnded(Vector3 _FootPos, float _JumpHeight) {
  (void)_JumpHeight;
  // A second life absorbs the miss: the spring then fires as after a good landing.
  if (!m_SpringTile->IsInside(_FootPos.x) && m_Player->Die()) return;
  m_SpringTile->Play();
  if (m_SoundManager) m_SoundManager->PlayMegaJump();
  if (m_Speedlines) m_Speedlines->Play();
  m_Player->JumpAuto(
      m_TargetTr->Position(), nullptr,
      [this](Vector3 _FootPos, float _Height) { OnMegaJumpEnded(_FootPos, _Height); }, true, c_FlipRotation);
}

void PatternElement_MegaJump::OnMegaJumpEnded(Vector3 _FootPos, float _JumpHeight) {
  // The row is tested first, so a good landing never reaches Die. An absorbed miss makes Die
  // return false, and the far tiles still bounce.
  if (!FarRowHolds(_FootPos.x) && m_Player->Die()) return;
  for (JumpTile* tile : m_Tiles) tile->OnJumpEnded(_JumpHeight);
  if (m_SoundManager) m_SoundManager->PlayJump();
  // The speed lines end here and not in Pass, unlike on the rides, so they cover just the thrown
  // jump.
  if (m_Speedlines) m_Speedlines->Stop();
  m_Player->GoToNextElement();
}

void PatternElement_MegaJump::Pass() {
  for (JumpTile* tile : m_Tiles) tile->Pass();
}

// One tile covering the x is enough. An empty row holds nothing, so a thrown jump without far
// tiles counts as a miss.
bool PatternElement_MegaJump::FarRowHolds(float _FootX) const {
  return std::any_of(m_Tiles.begin(), m_Tiles.end(), [_FootX](const JumpTile* _Tile) { return _Tile->IsInside(_FootX); });
}

bool PatternElement_MegaJump::BotFootTarget(const Player& _Player, bool _Miss, float& _FootX) const {
  // With the spring at z 10 and the target at z 30, a body at z 8 steers for the spring, one at z
  // 15 gets no target, and from z 20, halfway, the far row takes over.
  const float bodyZ = _Player.GetTransform().Position().z;
  const float springZ = GetTransform().Position().z;
  // Until the spring landing the body is short of the element.
  if (bodyZ < springZ) {
    const float springX = m_SpringTile->GetTransform().Position().x;
    _FootX = _Miss ? springX + m_SpringTile->m_HalfWidth + c_BotMissMargin : springX;
    return true;
  }
  // The body turns about the vertical while the thrown jump rises, so the
  // foot's world x says nothing of the stance until the apex.
  if (bodyZ < (springZ + m_TargetTr->Position().z) * 0.5f || m_Tiles.empty()) return false;
  if (_Miss) {
    float outer = -std::numeric_limits<float>::max();
    for (const JumpTile* tile : m_Tiles) outer = std::max(outer, tile->GetTransform().Position().x + tile->m_HalfWidth);
    _FootX = outer + _Player.GetFootSize() + c_BotMissMargin;
    return true;
  }
  const float footX = _Player.GetRightFootPos().x;
  float best = std::numeric_limits<float>::max();
  for (const JumpTile* tile : m_Tiles) {
    // Far tiles are aimed at where they stand now; the motion up to the landing is not predicted
    // here, as it is for a jump-tile row.
    const float x = tile->GetTransform().Position().x;
    if (std::fabs(x - footX) < std::fabs(best - footX)) best = x;
  }
  _FootX = best;
  return true;
}

}  // namespace straddle
