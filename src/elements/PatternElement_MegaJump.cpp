/*
 * Chains two jumps, each judged when it lands: the first onto the spring, the second from there to
 * the far row. Play starts the first, OnJumpEnded starts the second, and OnMegaJumpEnded hands the
 * player on. A real death at either landing returns early and breaks the chain, so no later step
 * runs. The bot query works out the current stage from the body's z alone, without a stored state.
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

void PatternElement_MegaJump::Describe(Fields& fields) {
  PatternElement::Describe(fields);
  fields.Field("m_SpringTile", m_SpringTile).Names("the spring");
  fields.Field("m_TargetTr", m_TargetTr).Names("where the thrown jump lands");
  fields.Field("m_Tiles", m_Tiles).EachNames("tile");
}

void PatternElement_MegaJump::Awake() {
  PatternElement::Awake();
  m_Speedlines = Speedlines::Instance();
}

void PatternElement_MegaJump::Play(Player* player) {
  m_Player = player;
  m_Player->JumpAuto(
      GetTransform().Position(), nullptr,
      [this](Vector3 footPosIn, float jumpHeight) { OnJumpEnded(footPosIn, jumpHeight); }, false, 0.0f);
}

// Die is reached only when the foot is off the spring, since the test before it short-circuits.
// When it returns true the spring stays still and no second jump starts.
void PatternElement_MegaJump::OnJumpEnded(Vector3 footPosIn, float jumpHeight) {
  (void)jumpHeight;
  // A second life absorbs the miss: the spring then fires as after a good landing.
  if (!m_SpringTile->IsInside(footPosIn.x) && m_Player->Die()) return;
  m_SpringTile->Play();
  if (m_SoundManager) m_SoundManager->PlayMegaJump();
  if (m_Speedlines) m_Speedlines->Play();
  // The flight aims at m_TargetTr, while the landing is judged against m_Tiles, so the two must be
  // placed to match.
  m_Player->JumpAuto(
      m_TargetTr->Position(), nullptr, [this](Vector3 footPosIn, float height) { OnMegaJumpEnded(footPosIn, height); },
      true, c_FlipRotation);
}

void PatternElement_MegaJump::OnMegaJumpEnded(Vector3 footPosIn, float jumpHeight) {
  // FarRowHolds is asked first, so a good landing never reaches Die and cannot use up a second
  // life.
  if (!FarRowHolds(footPosIn.x) && m_Player->Die()) return;
  for (JumpTile* tile : m_Tiles) tile->OnJumpEnded(jumpHeight);
  if (m_SoundManager) m_SoundManager->PlayJump();
  // Ends the speed lines that OnJumpEnded started for the flight; Pass does not touch them.
  if (m_Speedlines) m_Speedlines->Stop();
  m_Player->GoToNextElement();
}

void PatternElement_MegaJump::Pass() {
  for (JumpTile* tile : m_Tiles) tile->Pass();
}

bool PatternElement_MegaJump::FarRowHolds(float footXIn) const {
  // An empty far row gives false, so the landing then counts as a miss.
  return std::any_of(m_Tiles.begin(), m_Tiles.end(),
                     [footXIn](const JumpTile* tile) { return tile->IsInside(footXIn); });
}

bool PatternElement_MegaJump::BotFootTarget(const Player& player, bool miss, float& footXIn) const {
  // The halfway point in z stands for the apex. With the spring at z 10 and the target at z 30,
  // the bot aims at the spring below 10, gets no target from 10 up to 20, and aims at the far row
  // from 20 on.
  const float bodyZ = player.GetTransform().Position().z;
  const float springZ = GetTransform().Position().z;
  // Until the spring landing the body is short of the element.
  if (bodyZ < springZ) {
    const float springX = m_SpringTile->GetTransform().Position().x;
    footXIn = miss ? springX + m_SpringTile->m_HalfWidth + c_BotMissMargin : springX;
    return true;
  }
  // The body turns about the vertical while the thrown jump rises, so the
  // foot's world x says nothing of the stance until the apex.
  if (bodyZ < (springZ + m_TargetTr->Position().z) * 0.5f || m_Tiles.empty()) return false;
  if (miss) {
    // Starts at the lowest float so that the first tile always replaces it; the early return above
    // has already ruled out an empty row.
    float outer = -std::numeric_limits<float>::max();
    for (const JumpTile* tile : m_Tiles) outer = std::max(outer, tile->GetTransform().Position().x + tile->m_HalfWidth);
    footXIn = outer + player.GetFootSize() + c_BotMissMargin;
    return true;
  }
  const float footX = player.GetRightFootPos().x;
  // The largest float is farther from the foot than a real tile, so the first tile replaces it. On
  // equal distances the earlier tile stays.
  float best = std::numeric_limits<float>::max();
  for (const JumpTile* tile : m_Tiles) {
    const float x = tile->GetTransform().Position().x;
    if (std::fabs(x - footX) < std::fabs(best - footX)) best = x;
  }
  footXIn = best;
  return true;
}

}  // namespace straddle
