/*
 * Keeps the effect over the player and feeds one shared speed modifier to its particle systems.
 * SetSpeed only starts a routine that changes m_SpeedModifier over several frames; LateUpdate is
 * what hands the value to the particles.
 */
#include "presentation/Speedlines.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "presentation/IPlayerBody.h"

namespace straddle {

STRADDLE_COMPONENT(Speedlines);

void Speedlines::Describe(Fields& fields) {
  fields.Required("m_Effect", m_Effect);
  fields.Field("m_SpeedModifier", m_SpeedModifier);
}

void Speedlines::Awake() {
  m_Particles = m_Effect->GetGameObject().GetComponentsInChildren<ParticleSystem>(true);
  IPlayerBody* player = IPlayerBody::Current();
  m_Player = player ? &player->Body() : nullptr;
  // When the player is replaced by none, m_Player turns null and LateUpdate leaves the effect
  // where it stands.
  IPlayerBody::onReplaced.Add(this,
                              [this](IPlayerBody* replaced) { m_Player = replaced ? &replaced->Body() : nullptr; });
}

void Speedlines::OnDestroy() { IPlayerBody::onReplaced.Remove(this); }

void Speedlines::LateUpdate() {
  // Comes before the player check so that speed changes reach the particles even with no player to
  // follow.
  for (ParticleSystem* particles : m_Particles) particles->SetSpeedModifier(m_SpeedModifier);
  Component* player = m_Player.Get();
  if (!player) return;
  const Vector3 at = player->GetTransform().Position();
  Vector3 position = m_Effect->Position();
  position.x = at.x;
  position.z = at.z;
  m_Effect->SetPosition(position);
}

void Speedlines::Play() {
  m_IsPlaying = true;
  for (ParticleSystem* particles : m_Particles) particles->Play();
}

void Speedlines::Stop() {
  m_IsPlaying = false;
  for (ParticleSystem* particles : m_Particles) particles->Stop();
}

void Speedlines::SetSpeed(float speed, float duration) {
  // Two eases running at once would both write m_SpeedModifier, so the earlier one ends first.
  StopRoutine(m_SpeedRoutine);
  m_SpeedRoutine = StartRoutine(SetSpeedCoroutine(speed, duration));
}

// The first step always runs, so a zero duration jumps to the new speed.
Routine Speedlines::SetSpeedCoroutine(float speed, float duration) {
  const float from = m_SpeedModifier;
  float t = 0.0f;
  do {
    // With a duration of 2 and frames of 0.5 seconds, t grows by 0.25 and the loop ends after four
    // steps.
    t += duration > 0.0f ? Time::DeltaTime() / duration : 1.0f;
    m_SpeedModifier = Mathf::Lerp(from, speed, t);
    co_await NextFrame{};
  } while (t < 1.0f);
}

}  // namespace straddle
