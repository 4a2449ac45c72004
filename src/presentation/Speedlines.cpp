/*
 * Keeps the speed-lines effect on the player and feeds one speed modifier to its particle systems.
 * SetSpeedCoroutine only changes m_SpeedModifier; LateUpdate passes it on to the particles, so an
 * eased value reaches them there.
 */
#include "presentation/Speedlines.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "level/GameManager.h"
#include "player/Player.h"

namespace straddle {

STRADDLE_COMPONENT(Speedlines);

void Speedlines::Describe(Fields& _Fields) {
  _Fields.Required("m_Effect", m_Effect);
  _Fields.Field("m_SpeedModifier", m_SpeedModifier);
}

void Speedlines::Awake() {
  m_Particles = m_Effect->GetGameObject().GetComponentsInChildren<ParticleSystem>(true);
  m_GameManager = GameManager::Instance();
  m_Player = Player::Instance();
  if (m_GameManager) m_GameManager->onPlayerChanged.Add(this, [this](Player* _Player) { m_Player = _Player; });
}

void Speedlines::OnDestroy() {
  // The game manager may be destroyed before this object, so the cached pointer is tested before
  // it is used to unsubscribe.
  if (engine::IsAlive(m_GameManager)) m_GameManager->onPlayerChanged.Remove(this);
}

void Speedlines::LateUpdate() {
  for (ParticleSystem* particles : m_Particles) particles->SetSpeedModifier(m_SpeedModifier);
  Player* player = m_Player.Get();
  // Without a player the effect stays where it is, though the particles have already taken the
  // speed modifier.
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

void Speedlines::SetSpeed(float _Speed, float _Duration) {
  // Two easings running together would both write m_SpeedModifier, so the earlier one ends first.
  StopRoutine(m_SpeedRoutine);
  m_SpeedRoutine = StartRoutine(SetSpeedCoroutine(_Speed, _Duration));
}

// The first step always runs, so a zero duration jumps to the new speed.
Routine Speedlines::SetSpeedCoroutine(float _Speed, float _Duration) {
  const float from = m_SpeedModifier;
  float t = 0.0f;
  do {
    // t is the fraction of the duration elapsed: with a duration of 1 second and frames of 0.25,
    // it reaches 1 after four steps.
    t += _Duration > 0.0f ? Time::DeltaTime() / _Duration : 1.0f;
    m_SpeedModifier = Mathf::Lerp(from, _Speed, t);
    co_await NextFrame{};
  } while (t < 1.0f);
}

}  // namespace straddle
