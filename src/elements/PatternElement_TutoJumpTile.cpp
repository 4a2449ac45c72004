/*
 * Makes one automatic jump and judges where it lands, leaving the count of hits and misses to the
 * player's tutorial calls. The tile object holds the marks and answers whether the foot is inside;
 * this element turns that answer into a hand-over, outlines and colours. InitSigns must come
 * before Play, since both the judgement and the bot's target depend on where the marks stand.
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

void PatternElement_TutoJumpTile::Describe(Fields& _Fields) {
  PatternElement::Describe(_Fields);
  _Fields.Field("m_TutoJumpTile", m_TutoJumpTile);
  _Fields.Field("m_CircleCutouts", m_CircleCutouts);
  _Fields.Field("m_WinAlbedo", m_WinAlbedo);
  _Fields.Field("m_WinEmission", m_WinEmission);
  _Fields.Field("m_FailAlbedo", m_FailAlbedo);
  _Fields.Field("m_FailEmission", m_FailEmission);
  // Every other method here uses the tile, directly or through the landing callback, without a
  // null test.
  if (!m_TutoJumpTile) _Fields.Fail(_Fields.Where("m_TutoJumpTile"), "must name the tutorial tile");
  for (size_t i = 0; i < m_CircleCutouts.size(); ++i)
    if (!m_CircleCutouts[i])
      _Fields.Fail(_Fields.Where("m_CircleCutouts"), "entry " + std::to_string(i) + " names no circle outline");
}

void PatternElement_TutoJumpTile::InitSigns(float _Offset) { m_TutoJumpTile->InitSigns(_Offset); }

void PatternElement_TutoJumpTile::Play(Player* _Player) {
  m_Player = _Player;
  // The jump always aims at the element's own position; only the foot's sideways spread decides
  // between hit and miss.
  m_Player->JumpAuto(
      GetTransform().Position(), nullptr,
      [this](Vector3 _FootPos, float _JumpHeight) { OnJumpEnded(_FootPos, _JumpHeight); }, false, 0.0f);
}

void PatternElement_TutoJumpTile::OnJumpEnded(Vector3 _FootPos, float _JumpHeight) {
  (void)_JumpHeight;
  // The hand-over runs first and passes this element; the judgement colours come last.
  if (m_TutoJumpTile->IsInside(_FootPos.x)) {
    m_Player->PassTutoElement();
    for (CircleCutout* cutout : m_CircleCutouts) cutout->Play();
    m_TutoJumpTile->SetTutoColor(m_WinAlbedo, m_WinEmission);
  } else {
    m_Player->FailTutoElement();
    m_TutoJumpTile->SetTutoColor(m_FailAlbedo, m_FailEmission);
  }
}

void PatternElement_TutoJumpTile::Pass() {
  if (m_SoundManager) m_SoundManager->PlayJump();
  if (m_VibrationManager) m_VibrationManager->LightHaptic();
  m_TutoJumpTile->Pass();
}

bool PatternElement_TutoJumpTile::BotFootTarget(const Player& _Player, bool _Miss, float& _FootX) const {
  (void)_Player;
  const float markX = m_TutoJumpTile->m_RightSignTr->Position().x;
  // With the mark at x 1.5 and m_SignRadius 0.5, a hit aims at 1.5 and a miss at 1.5 + 0.5 + 1 =
  // 3. The miss always goes towards +x.
  _FootX = _Miss ? markX + m_TutoJumpTile->m_SignRadius + c_BotMissMargin : markX;
  return true;
}

}  // namespace straddle
