#pragma once
// Speedlines: the speed-lines effect that follows the player during fast
// stretches (rides, ramps, lanes, long jumps). The scene's one instance.
//
//   Play / Stop          start and stop the effect
//   SetSpeed(s, d)       eases the effect's speed modifier to s over d
//                        seconds, from the value it has now (a change in
//                        progress is dropped)
//
// After every frame the effect moves to the player's x and z, keeping its own
// height; a replaced player (IPlayerBody::onReplaced) is followed
// from then on. The particle systems under the effect's object start and stop
// with it and take its speed modifier every frame.

#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "framework/SingletonMB.h"

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine

namespace straddle {

class Speedlines : public SingletonMB<Speedlines> {
public:
  void Describe(Fields& fields) override;
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void Play();
  void Stop();
  void SetSpeed(float speed, float duration);

  bool IsPlaying() const { return m_IsPlaying; }
  float SpeedModifier() const { return m_SpeedModifier; }

  // --- Authored ---
  Transform* m_Effect = nullptr;  // the effect's object
  float m_SpeedModifier = 1.0f;   // the constant speed modifier of its velocity over lifetime

  // --- Run time ---
  bool m_IsPlaying = false;
  Ref<Component> m_Player;                   // the character's root component
  std::vector<ParticleSystem*> m_Particles;  // found under m_Effect at creation

private:
  Routine SetSpeedCoroutine(float speed, float duration);

  RoutineHandle m_SpeedRoutine;
};

}  // namespace straddle
