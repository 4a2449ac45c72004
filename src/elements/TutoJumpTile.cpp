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
  fields.Field("m_SignRadius", m_SignRadius);
  fields.Field("m_LeftSignTr", m_LeftSignTr);
  fields.Field("m_RightSignTr", m_RightSignTr);
  // Checked on the values, not the keys: an override sets only what it changes.
  if (!m_LeftSignTr) fields.Fail(fields.Where("m_LeftSignTr"), "must name the left mark");
  if (!m_RightSignTr) fields.Fail(fields.Where("m_RightSignTr"), "must name the right mark");
  if (m_SignRadius < 0.0f) fields.Fail(fields.Where("m_SignRadius"), "must not be negative");
}

void TutoJumpTile::Pass() { m_Cutout->Play(); }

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
