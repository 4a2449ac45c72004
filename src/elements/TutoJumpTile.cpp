/*
 * Judges landings by the right foot mark instead of the tile. InitSigns places both marks in local
 * space, while IsInside reads the right mark's world position at the moment of the call, so the
 * test follows the tile wherever it stands.
 */
#include "elements/TutoJumpTile.h"

#include <cmath>

#include "elements/Cutout.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Transform.h"

namespace straddle {

STRADDLE_COMPONENT(TutoJumpTile);

void TutoJumpTile::Describe(Fields& fields) {
  JumpTile::Describe(fields);
  fields.Field("m_SignRadius", m_SignRadius).NotNegative();
  // Checked on the values, not the keys: an override sets only what it changes.
  fields.Field("m_LeftSignTr", m_LeftSignTr).Names("the left mark");
  fields.Field("m_RightSignTr", m_RightSignTr).Names("the right mark");
}

void TutoJumpTile::Pass() { m_Cutout->Play(); }

// With the mark at x 1.2 and a radius of 0.3, 1.4 hits and 1.6 misses.
bool TutoJumpTile::IsInside(float x) const { return std::abs(x - m_RightSignTr->Position().x) < m_SignRadius; }

void TutoJumpTile::InitSigns(float offset) {
  m_Offset = offset;
  for (auto [sign, x] : {std::pair{m_LeftSignTr, -offset}, std::pair{m_RightSignTr, offset}}) {
    Vector3 local = sign->LocalPosition();
    local.x = x;
    sign->SetLocalPosition(local);
  }
}

void TutoJumpTile::SetTutoColor(Color albedo, Color emission) {
  SetColor(albedo, emission);
  SetColorTop(albedo, emission);
}

}  // namespace straddle
