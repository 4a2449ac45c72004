/*
 * Judges a single landing: Play jumps to the tile, and the landing's x against the tile's mark
 * decides between the player's pass and fail calls. Those calls take over the sequence, so nothing
 * here starts another move. The bot's target is derived from the same mark, which keeps its hits
 * and misses in line with the judgement.
 */
#include "elements/PatternElement_TutoJumpTile.h"

#include "elements/Cutout.h"
#include "elements/TutoJumpTile.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Transform.h"
#include "player/Player.h"
#include "presentation/SoundManager.h"
#include "presentation/VibrationManager.h"

namespace straddle {

STRADDLE_COMPONENT(PatternElement_TutoJumpTile);

namespace {

// The bot's miss lands this far beyond the mark's tolerance.
constexpr float c_BotMissMargin = 1.0f;

}  // namespace

void PatternElement_TutoJumpTile::Describe(Fields& fields) {
  PatternElement::Describe(fields);
  fields.Field("m_TutoJumpTile", m_TutoJumpTile).Names("the tutorial tile");
  fields.Field("m_CircleCutouts", m_CircleCutouts).EachNames("circle outline");
  fields.Field("m_WinAlbedo", m_WinAlbedo);
  fields.Field("m_WinEmission", m_WinEmission);
  fields.Field("m_FailAlbedo", m_FailAlbedo);
  fields.Field("m_FailEmission", m_FailEmission);
}

// Moves the marks that landings are judged by and bots aim at, so it has to run before either
// happens.
void PatternElement_TutoJumpTile::InitSigns(float offset) { m_TutoJumpTile->InitSigns(offset); }

void PatternElement_TutoJumpTile::Play(Player* player) {
  m_Player = player;
  // No frame callback is needed, since nothing on the tile follows the feet and only the landing
  // point matters.
  m_Player->JumpAuto(
      GetTransform().Position(), nullptr,
      [this](Vector3 footPos, float jumpHeight) { OnJumpEnded(footPos, jumpHeight); }, false, 0.0f);
}

void PatternElement_TutoJumpTile::OnJumpEnded(Vector3 footPos, float jumpHeight) {
  (void)jumpHeight;
  // The hand-over runs first and passes this element; the judgement colours come last.
  if (m_TutoJumpTile->IsInside(footPos.x)) {
    m_Player->PassTutoElement();
    // Only a hit plays the circles; a miss changes the tile's colours and nothing else here.
    for (CircleCutout* cutout : m_CircleCutouts) cutout->Play();
    m_TutoJumpTile->SetTutoColor(m_WinAlbedo, m_WinEmission);
  } else {
    m_Player->FailTutoElement();
    m_TutoJumpTile->SetTutoColor(m_FailAlbedo, m_FailEmission);
  }
}

// Runs from within the hand-over, for hits that lead to another tile as well as for misses, so it
// must not depend on the judgement. Sound and vibration are optional; the tile is not.
void PatternElement_TutoJumpTile::Pass() {
  if (m_SoundManager) m_SoundManager->PlayJump();
  if (m_VibrationManager) m_VibrationManager->LightHaptic();
  m_TutoJumpTile->Pass();
}

bool PatternElement_TutoJumpTile::BotFootTarget(const Player& player, bool miss, float& footX) const {
  (void)player;
  // The live position of the right mark, so any offset given to InitSigns is already included.
  const float markX = m_TutoJumpTile->m_RightSignTr->Position().x;
  // With the mark at x 1.5 and a radius of 0.3, a hit aims at 1.5 and a miss at 1.5 + 0.3 + 1.0 =
  // 2.8, well outside the tolerance.
  footX = miss ? markX + m_TutoJumpTile->m_SignRadius + c_BotMissMargin : markX;
  return true;
}

}  // namespace straddle
