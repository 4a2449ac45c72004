#include "elements/MoveTile.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "player/Player.h"

namespace straddle {

STRADDLE_COMPONENT(MoveTile);

void MoveTile::Describe(Fields& fields) {
  fields.Field("m_From", m_From);
  fields.Field("m_To", m_To);
  // Every frame divides by it.
  fields.Field("m_Duration", m_Duration).Positive();
  fields.Field("m_Curve", m_Curve);
}

void MoveTile::Start() {
  m_BasePos = GetTransform().Position();
  m_Time = Time::TimeSinceStart();
  m_GoForward = true;
}

void MoveTile::Update() {
  const float now = Time::TimeSinceStart();
  const float t = (now - m_Time) / m_Duration;
  GetTransform().SetPosition(LegPosition(m_GoForward, t));
  // Turns on the first frame past the leg's end, not on the one that reaches it.
  if (t > 1.0f) {
    m_Time = now;
    m_GoForward = !m_GoForward;
  }
}

Vector3 MoveTile::PositionAt(float time) const {
  float t = (time - m_Time) / m_Duration;
  bool forward = m_GoForward;
  // Whole legs ahead flip the direction; the frame-exact turn is not modelled.
  while (t > 1.0f) {
    t -= 1.0f;
    forward = !forward;
  }
  return LegPosition(forward, t);
}

float MoveTile::LandingX(const Component& tile, const Player& player, float landingZ) {
  const MoveTile* move = tile.GetComponent<MoveTile>();
  if (!move) return tile.GetTransform().Position().x;
  // A jump covers z at a speed set by its length; the length left stands in
  // for the whole jump's, which slightly overestimates the time left.
  const float remaining = std::max(0.0f, landingZ - player.GetTransform().Position().z);
  const Vector2 ref = player.m_JumpSpeedDistanceRef;
  const float fraction = Mathf::InverseLerp(ref.x, ref.y, remaining);
  const float speed = Mathf::Lerp(player.m_JumpSpeedRange.x, player.m_JumpSpeedRange.y, fraction);
  const float seconds = speed > 0.0f ? remaining / speed : 0.0f;
  return move->PositionAt(Time::TimeSinceStart() + seconds).x;
}

Vector3 MoveTile::LegPosition(bool forward, float legTime) const {
  const float k = Mathf::Clamp01(m_Curve.Evaluate(legTime));
  return forward ? m_BasePos + m_From + (m_To - m_From) * k : m_BasePos + m_To + (m_From - m_To) * k;
}

}  // namespace straddle
