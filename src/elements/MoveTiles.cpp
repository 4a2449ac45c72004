/*
 * Turns a pair of jump tiles into mirrored moving targets at creation. Describe fills in the two
 * tiles, the curve and the ranges; Awake then draws one duration and one offset and passes them to
 * AddMove for each tile. Nothing drawn is kept here: the values live on in the MoveTile component
 * added to each tile's own game object.
 */
#include "elements/MoveTiles.h"

#include "elements/JumpTile.h"
#include "elements/MoveTile.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Random.h"

namespace straddle {

STRADDLE_COMPONENT(MoveTiles);

void MoveTiles::Describe(Fields& fields) {
  fields.Field("m_LeftTile", m_LeftTile).Names("the left tile");
  fields.Field("m_RightTile", m_RightTile).Names("the right tile");
  fields.Field("m_MoveCurve", m_MoveCurve);
  fields.Field("m_MoveOffset", m_MoveOffset);
  fields.Field("m_MoveDuration", m_MoveDuration);
  // Every drawn duration must be above 0: the tiles divide by it.
  if (!(m_MoveDuration.x > 0.0f && m_MoveDuration.y > 0.0f))
    fields.Fail(fields.Where("m_MoveDuration"), "both bounds must be above 0");
}

void MoveTiles::Awake() {
  // Duration first, then offset: the order of the level's draws.
  const float duration = Random::Range(m_MoveDuration.x, m_MoveDuration.y);
  const float offset = Random::Range(m_MoveOffset.x, m_MoveOffset.y);
  AddMove(*m_LeftTile, m_MoveCurve, duration, offset);
  // The same duration with the negated offset makes the mirror: a draw of 2 gives the left tile an
  // m_To.x of 2 and the right one -2.
  AddMove(*m_RightTile, m_MoveCurve, duration, -offset);
}

void MoveTiles::AddMove(JumpTile& tile, const AnimationCurve& curve, float duration, float offset) {
  MoveTile* move = tile.GetGameObject().AddComponent<MoveTile>();
  move->m_Curve = curve;
  move->m_Duration = duration;
  move->m_From = Vector3(0.0f);
  move->m_To = Vector3(offset, 0.0f, 0.0f);
}

}  // namespace straddle
