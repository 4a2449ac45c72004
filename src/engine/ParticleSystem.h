#pragma once
// ParticleSystem: small effects (speed lines, pick-up bursts, sparkles) as
// plain state that a backend draws as camera-facing quads.
//
//   Play / Stop / Clear     emit by rate and bursts / stop emitting (live
//                           particles finish) / remove every particle
//   Emit(n)                 n particles now, playing or not
//   Restart()               starts over as a copy created here and now would
//                           (a pooled effect replayed instead of made again)
//   Particles()             the live ones, for drawing and tests
//
// A cycle lasts m_Duration seconds; bursts fire at their times in it, the
// rate emits evenly; a looping system starts the next cycle, another stops.
// A particle starts in the shape (point, sphere, box, cone; the object's
// +z is the box's and cone's direction), lives a random lifetime, moves at
// a random start speed times m_SpeedModifier, falls by m_Gravity (world
// units/s²), and grows from size × m_SizeOverLife.x to × .y while its colour
// goes from its start colour to start × m_EndColor. Local-space particles
// move with the object; world-space ones stay where they were emitted.
//
// The pool has m_MaxParticles places, taken at Awake: emitting past it is
// dropped, so the frame allocates nothing. Draws come from a generator of
// the system's own, seeded from the shared Random's state (without drawing
// from it), the place and the frame it wakes in: a seeded game repeats its
// effects, and effects never shift the game's draws.
//
// Authored:
//   "m_MaxParticles": 64, "m_Duration": 1, "m_Loop": true, "m_PlayOnAwake": true,
//   "m_RateOverTime": 10, "m_Bursts": [{"time": 0, "count": 20}],
//   "m_Lifetime": [0.5, 1], "m_StartSpeed": [2, 4], "m_StartSize": [0.2, 0.4],
//   "m_SizeOverLife": [1, 0], "m_StartColor": "#FFFFFF", "m_StartColorAlt": "#FFE08A",
//   "m_EndColor": "#FFFFFF00", "m_Gravity": [0, -9.8, 0], "m_SpeedModifier": 1,
//   "m_Shape": 1 (0 point, 1 sphere, 2 box, 3 cone), "m_Radius": 0.5,
//   "m_BoxSize": [1, 1, 1], "m_ConeAngle": 25, "m_Space": 0 (0 world, 1 local),
//   "m_Blend": 1 (0 alpha, 1 additive), "m_Stretch": 0 (streak length per unit of speed)

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Random.h"

namespace engine {

class Fields;

enum class ParticleShape { POINT = 0, SPHERE = 1, BOX = 2, CONE = 3 };
enum class ParticleSpace { WORLD = 0, LOCAL = 1 };
enum class ParticleBlend { ALPHA = 0, ADDITIVE = 1 };

struct ParticleBurst {
  float time = 0.0f;  // seconds into the cycle
  int count = 1;

  void Describe(Fields& f);
};

struct Particle {
  Vector3 position{0.0f};  // in the system's space
  Vector3 velocity{0.0f};  // before m_SpeedModifier
  Color startColor = Color::White();
  float size = 1.0f;
  float age = 0.0f;
  float lifetime = 1.0f;

  float Progress() const { return age / lifetime; }
};

class ParticleSystem : public Component {
public:
  void Describe(Fields& f) override;
  void Awake() override;
  void Update() override;

  // --- Control ---
  void Play();
  void Stop() { m_Playing = false; }
  void Clear() { m_Particles.clear(); }
  void Emit(int count);
  // No particles, the generator seeded afresh for this place and frame, then
  // Play; the first step comes with the next frame, as for a new copy.
  void Restart();
  // Runs the simulation seconds on (what Update does with the frame's time).
  void Simulate(float seconds);

  bool IsPlaying() const { return m_Playing; }
  // Playing, or particles still alive.
  bool IsAlive() const { return m_Playing || !m_Particles.empty(); }
  int ParticleCount() const { return static_cast<int>(m_Particles.size()); }
  int Capacity() const { return m_MaxParticles; }
  const std::vector<Particle>& Particles() const { return m_Particles; }

  // --- How a particle looks now (renderers) ---
  Vector3 WorldPosition(const Particle& p) const;
  Vector3 WorldVelocity(const Particle& p) const;
  float SizeOf(const Particle& p) const;
  Color ColorOf(const Particle& p) const;
  ParticleBlend Blend() const { return m_Blend; }
  float Stretch() const { return m_Stretch; }

  float SpeedModifier() const { return m_SpeedModifier; }
  void SetSpeedModifier(float modifier) { m_SpeedModifier = modifier; }
  void SetRateOverTime(float rate) { m_RateOverTime = rate < 0.0f ? 0.0f : rate; }

private:
  void EmitOne();
  void StepEmission(float seconds);
  void StepParticles(float seconds);
  // Start position and direction in the system's own space.
  void ShapePoint(Vector3& position, Vector3& direction) const;
  Vector3 RandomDirection() const;
  float Draw(const Vector2& range) const;

  // Authored
  int m_MaxParticles = 64;
  float m_Duration = 1.0f;
  bool m_Loop = true;
  bool m_PlayOnAwake = true;
  float m_RateOverTime = 10.0f;
  std::vector<ParticleBurst> m_Bursts;
  Vector2 m_Lifetime{1.0f, 1.0f};
  Vector2 m_StartSpeed{1.0f, 1.0f};
  Vector2 m_StartSize{0.2f, 0.2f};
  Vector2 m_SizeOverLife{1.0f, 1.0f};
  Color m_StartColor = Color::White();
  Color m_StartColorAlt = Color::White();
  Color m_EndColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
  Vector3 m_Gravity{0.0f};
  float m_SpeedModifier = 1.0f;
  ParticleShape m_Shape = ParticleShape::POINT;
  float m_Radius = 0.5f;
  Vector3 m_BoxSize{1.0f};
  float m_ConeAngle = 25.0f;
  ParticleSpace m_Space = ParticleSpace::WORLD;
  ParticleBlend m_Blend = ParticleBlend::ADDITIVE;
  float m_Stretch = 0.0f;

  // Run time
  std::vector<Particle> m_Particles;  // live ones first, capacity m_MaxParticles
  bool m_Playing = false;
  float m_CycleTime = 0.0f;
  float m_RateCarry = 0.0f;  // the fraction of a particle the rate owes
  mutable Random::State m_Random{};
  long m_RestartFrame = -1;  // the frame Restart woke it in; it does not step then
};

}  // namespace engine
