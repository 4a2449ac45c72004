/*
 * Turns a jump tile into one judged by its right foot mark instead of its own shape. InitSigns
 * moves that mark, so it has to run before IsInside can judge against the wanted offset.
 */
#include "elements/TutoJumpTile.h"

#include <cmath>

#include "elements/Cutout.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Transform.h"

namespace straddle {

STRADDLE_COMPONENT(TutoJumpTile);

void TutoJumpTile::Describe(Fields& _Fields) {
  JumpTile::Describe(_Fields);
  _Fields.Field("m_SignRadius", m_SignRadius);
  _Fields.Field("m_LeftSignTr", m_LeftSignTr);
  _Fields.Field("m_RightSignTr", m_RightSignTr);
  // Checked on the values, not the keys: an override sets only what it changes.
  if (!m_LeftSignTr) _Fields.Fail(_Fields.Where("m_LeftSignTr"), "must name the left mark");
  if (!m_RightSignTr) _Fields.Fail(_Fields.Where("m_RightSignTr"), "must name the right mark");
  // A radius of 0 passes, yet no landing can then count as inside, because the comparison is
  // strict.
  if (m_SignRadius < 0.0f) _Fields.Fail(_Fields.Where("m_SignRadius"), "must not be negative");
}

void TutoJumpTile::Pass() { m_Cutout->Play(); }

bool TutoJumpTile::IsInside(float _X) const { return std::abs(_X - m_RightSignTr->Position().x) < m_SignRadius; }

void TutoJumpTile::InitSigns(float _Offset) {
  m_Offset = _Offset;
  // An offset of 0.8 puts the marks at local x -0.8 and 0.8; their authored y and z are kept.
  for (auto [sign, x] : {std::pair{m_LeftSignTr, -_Offset}, std::pair{m_RightSignTr, _Offset}}) {
    Vector3 local = sign->LocalPosition();
    local.x = x;
    sign->SetLocalPosition(local);
  }
}

void TutoJumpTile::SetTutoColor(Color _Albedo, Color _Emission) {
  SetColor(_Albedo, _Emission);
  SetColorTop(_Albedo, _Emission);
}

}  // namespace straddle
