/*
 * Runs a capped pool of short-lived particles. A step ages and moves the live ones before emitting
 * new ones, and the look functions work out world position, velocity, size and colour from a
 * particle's stored state on request. Update passes frame time to Simulate, which calls
 * StepParticles and then StepEmission; Play, Emit and StepEmission all lead to EmitOne. Random
 * draws go through the shared Random while a SideDraws has the system's own state loaded there, so
 * EmitOne's caller must hold one. Awake comes before any emission, since it sizes the pool and
 * seeds that state.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

STRADDLE_COMPONENT(ParticleSystem);

namespace {

constexpr int c_MaxCapacity = 4096;

// Draws from the system's own generator through the shared one, which is
// left exactly as it was.
class SideDraws {
public:
  // m_Saved is filled before the body runs, so the shared state is captured before _Own replaces
  // it.
  explicit SideDraws(Random::State& _Own) : m_Own(_Own), m_Saved(Random::GetState()) { Random::SetState(_Own); }
  // Stores the advanced state back first; restoring the shared one first would lose the system's
  // progress and repeat its draws.
  ~SideDraws() {
    m_Own = Random::GetState();
    Random::SetState(m_Saved);
  }
  // A copy would write back and restore a second time.
  SideDraws(const SideDraws&) = delete;
  SideDraws& operator=(const SideDraws&) = delete;

private:
  Random::State& m_Own;
  Random::State m_Saved;
};

// The shared state as it is (not drawn from), mixed with where and when the
// system wakes: a seeded game repeats its effects, and two effects woken in
// one frame at different places still differ.
Random::State SeedFor(Random::State _Shared, const Vector3& _Position, long _Frame) {
  // Copies the float's bit pattern, so even tiny differences in position change the seed.
  auto bits = [](float _F) {
    std::uint32_t u = 0;
    std::memcpy(&u, &_F, sizeof u);
    return u;
  };
  _Shared.s[0] ^= bits(_Position.x) * 0x9E3779B1u;
  _Shared.s[1] ^= bits(_Position.y) * 0x85EBCA77u;
  _Shared.s[2] ^= bits(_Position.z) * 0xC2B2AE3Du;
  _Shared.s[3] ^= static_cast<std::uint32_t>(_Frame) * 0x27D4EB2Fu;
  if ((_Shared.s[0] | _Shared.s[1] | _Shared.s[2] | _Shared.s[3]) == 0) _Shared.s[0] = 1;  // xorshift's dead state
  return _Shared;
}

}  // namespace

void ParticleBurst::Describe(Fields& _F) {
  _F.Field("time", time);
  _F.Field("count", count);
  if (time < 0.0f) _F.Fail(_F.Where("time"), "expected 0 or more seconds");
  if (count < 0) _F.Fail(_F.Where("count"), "expected 0 or more particles");
}

void ParticleSystem::Describe(Fields& _F) {
  _F.Field("m_MaxParticles", m_MaxParticles);
  _F.Field("m_Duration", m_Duration);
  _F.Field("m_Loop", m_Loop);
  _F.Field("m_PlayOnAwake", m_PlayOnAwake);
  _F.Field("m_RateOverTime", m_RateOverTime);
  _F.Field("m_Bursts", m_Bursts);
  _F.Field("m_Lifetime", m_Lifetime);
  _F.Field("m_StartSpeed", m_StartSpeed);
  _F.Field("m_StartSize", m_StartSize);
  _F.Field("m_SizeOverLife", m_SizeOverLife);
  _F.Field("m_StartColor", m_StartColor);
  // Set before the alternate's own field is read, so it holds the start colour unless that read
  // replaces it; the mix then changes nothing.
  m_StartColorAlt = m_StartColor;
  _F.Field("m_StartColorAlt", m_StartColorAlt);
  _F.Field("m_EndColor", m_EndColor);
  _F.Field("m_Gravity", m_Gravity);
  _F.Field("m_SpeedModifier", m_SpeedModifier);
  _F.Field("m_Shape", m_Shape);
  _F.Field("m_Radius", m_Radius);
  _F.Field("m_BoxSize", m_BoxSize);
  _F.Field("m_ConeAngle", m_ConeAngle);
  _F.Field("m_Space", m_Space);
  _F.Field("m_Blend", m_Blend);
  _F.Field("m_Stretch", m_Stretch);
  if (m_MaxParticles < 1 || m_MaxParticles > c_MaxCapacity)
    _F.Fail(_F.Where("m_MaxParticles"), "expected 1 to " + std::to_string(c_MaxCapacity));
  // Negated so that NaN fails too. StepEmission takes a remainder by this value, so it must not be
  // zero.
  if (!(m_Duration > 0.0f)) _F.Fail(_F.Where("m_Duration"), "expected a cycle above 0 seconds");
  if (m_RateOverTime < 0.0f) _F.Fail(_F.Where("m_RateOverTime"), "expected 0 or more particles a second");
  if (!(std::min(m_Lifetime.x, m_Lifetime.y) > 0.0f)) _F.Fail(_F.Where("m_Lifetime"), "expected lifetimes above 0");
  if (std::min(m_StartSize.x, m_StartSize.y) < 0.0f) _F.Fail(_F.Where("m_StartSize"), "expected sizes of 0 or more");
  if (static_cast<int>(m_Shape) < 0 || static_cast<int>(m_Shape) > 3)
    _F.Fail(_F.Where("m_Shape"), "expected 0 point, 1 sphere, 2 box or 3 cone");
  if (static_cast<int>(m_Space) < 0 || static_cast<int>(m_Space) > 1) _F.Fail(_F.Where("m_Space"), "expected 0 world or 1 local");
  if (static_cast<int>(m_Blend) < 0 || static_cast<int>(m_Blend) > 1)
    _F.Fail(_F.Where("m_Blend"), "expected 0 alpha or 1 additive");
}

// The clamp precedes the reserve so that EmitOne's push_back stays within the reserved space.
// Seeding precedes Play, which may draw at once for its start bursts.
void ParticleSystem::Awake() {
  m_MaxParticles = std::clamp(m_MaxParticles, 1, c_MaxCapacity);
  m_Particles.reserve(static_cast<size_t>(m_MaxParticles));
  m_Random = SeedFor(Random::GetState(), GetTransform().Position(), Time::FrameCount());
  if (m_PlayOnAwake) Play();
}

void ParticleSystem::Update() {
  if (Time::FrameCount() == m_RestartFrame) return;
  Simulate(Time::DeltaTime());
}

// Does nothing while already playing. After a stop it begins a new cycle from zero, and particles
// still alive are kept.
void ParticleSystem::Play() {
  if (m_Playing) return;
  m_Playing = true;
  m_CycleTime = 0.0f;
  m_RateCarry = 0.0f;
  // Bursts at the cycle's very start fire now, not a frame late.
  StepEmission(0.0f);
}

void ParticleSystem::Restart() {
  Clear();
  // Play returns early while this is true, so it must be cleared first.
  m_Playing = false;
  m_Random = SeedFor(Random::GetState(), GetTransform().Position(), Time::FrameCount());
  m_RestartFrame = Time::FrameCount();
  Play();
}

void ParticleSystem::Emit(int _Count) {
  SideDraws draws(m_Random);
  for (int i = 0; i < _Count; ++i) EmitOne();
}

// Particles move before emission, so new ones are not aged by the step that creates them. Zero
// must return here, because StepEmission reads a zero step as the start of a cycle.
void ParticleSystem::Simulate(float _Seconds) {
  if (_Seconds <= 0.0f) return;
  StepParticles(_Seconds);
  if (m_Playing) StepEmission(_Seconds);
}

// --- Emission ------------------------------------------------------------------

// Moves the cycle clock on by _Seconds and emits what falls in between: the
// bursts whose time is in (before, after], the rate's share (carried over).
void ParticleSystem::StepEmission(float _Seconds) {
  SideDraws draws(m_Random);
  const float before = m_CycleTime;
  float after = before + _Seconds;
  const bool fresh = _Seconds == 0.0f;
  // The open lower end makes a burst on a step boundary fire once: with steps 0 to 0.5 and 0.5 to
  // 1, a burst at 0.5 belongs to the first only. _Inclusive lets in bursts at the cycle's start.
  auto burstsIn = [&](float _From, float _To, bool _Inclusive) {
    for (const ParticleBurst& b : m_Bursts)
      if ((b.time > _From || (_Inclusive && b.time == _From)) && b.time <= _To)
        for (int i = 0; i < b.count; ++i) EmitOne();
  };
  if (fresh) {
    burstsIn(0.0f, 0.0f, true);
    return;
  }
  // At 10 a second and steps of 0.016 s each step adds 0.16; the seventh reaches 1.12, emits one
  // particle and keeps 0.12.
  m_RateCarry += m_RateOverTime * _Seconds;
  const int byRate = static_cast<int>(m_RateCarry);
  m_RateCarry -= static_cast<float>(byRate);
  for (int i = 0; i < byRate; ++i) EmitOne();
  burstsIn(before, std::min(after, m_Duration), false);
  if (after < m_Duration) {
    m_CycleTime = after;
    return;
  }
  if (!m_Loop) {
    m_Playing = false;
    m_CycleTime = m_Duration;
    return;
  }
  // The next cycle: its start bursts, then what of the step is left (at most a cycle).
  after = std::fmod(after - m_Duration, m_Duration);
  // With a duration of 1, a step from 0.9 to 1.15 first fires bursts in (0.9, 1], then wraps to
  // 0.15 and fires those in [0, 0.15].
  burstsIn(0.0f, after, true);
  m_CycleTime = after;
}

void ParticleSystem::EmitOne() {
  // Returns before drawing, so a dropped particle does not advance the generator.
  if (static_cast<int>(m_Particles.size()) >= m_MaxParticles) return;
  Particle p;
  Vector3 direction{0.0f, 0.0f, 1.0f};
  ShapePoint(p.position, direction);
  p.velocity = direction * Draw(m_StartSpeed);
  // World particles are converted once, at birth; local ones stay untransformed until
  // WorldPosition and WorldVelocity are asked.
  if (m_Space == ParticleSpace::WORLD) {
    const Transform& t = GetTransform();
    p.position = t.TransformPoint(p.position);
    p.velocity = t.TransformDirection(p.velocity);
  }
  // One mix serves all four channels, so the colour lies on the line between the two authored
  // ones. The order of draws in this method is part of what a seed reproduces.
  const float mix = Random::Value();
  p.startColor = Color(Mathf::Lerp(m_StartColor.r, m_StartColorAlt.r, mix), Mathf::Lerp(m_StartColor.g, m_StartColorAlt.g, mix),
                       Mathf::Lerp(m_StartColor.b, m_StartColorAlt.b, mix), Mathf::Lerp(m_StartColor.a, m_StartColorAlt.a, mix));
  p.size = Draw(m_StartSize);
  // The floor keeps Progress from dividing by zero.
  p.lifetime = std::max(Draw(m_Lifetime), 1e-3f);
  m_Particles.push_back(p);
}

void ParticleSystem::ShapePoint(Vector3& _Position, Vector3& _Direction) const {
  switch (m_Shape) {
    case ParticleShape::POINT:
      _Position = Vector3(0.0f);
      _Direction = RandomDirection();
      break;
    case ParticleShape::SPHERE:
      _Direction = RandomDirection();
      // The cube root spreads points evenly through the volume: a draw of 0.125 gives half the
      // radius, which encloses an eighth of the sphere.
      _Position = _Direction * (m_Radius * std::cbrt(Random::Value()));
      break;
    case ParticleShape::BOX:
      // m_BoxSize is the full extent, so a size of 2 spans -1 to 1.
      _Position = Vector3(Random::Range(-0.5f, 0.5f), Random::Range(-0.5f, 0.5f), Random::Range(-0.5f, 0.5f)) * m_BoxSize;
      _Direction = Vector3(0.0f, 0.0f, 1.0f);
      break;
    case ParticleShape::CONE: {
      // From a disc of m_Radius, spreading up to m_ConeAngle from +z.
      const float angle = Random::Range(0.0f, Mathf::PI * 2.0f);
      // The square root spreads points evenly over the disc. Sharing r and angle makes particles
      // lean outward, more so near the rim: a draw of 0.25 gives r 0.5, so half the radius and,
      // for a 25 degree cone, a tilt of 12.5.
      const float r = std::sqrt(Random::Value());
      const float tilt = m_ConeAngle * Mathf::Deg2Rad * r;
      _Position = Vector3(std::cos(angle), std::sin(angle), 0.0f) * (m_Radius * r);
      _Direction = Vector3(std::cos(angle) * std::sin(tilt), std::sin(angle) * std::sin(tilt), std::cos(tilt));
      break;
    }
  }
}

Vector3 ParticleSystem::RandomDirection() const {
  // Uniform on the sphere: z uniform in [-1, 1], the angle around it uniform.
  const float z = Random::Range(-1.0f, 1.0f);
  const float angle = Random::Range(0.0f, Mathf::PI * 2.0f);
  // Rounding could push the difference just below zero, and the square root would then be NaN.
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(angle), r * std::sin(angle), z};
}

float ParticleSystem::Draw(const Vector2& _Range) const { return Random::Range(_Range.x, _Range.y); }

// --- Simulation -------------------------------------------------------------------

void ParticleSystem::StepParticles(float _Seconds) {
  // Gravity pulls in world space; a local-space particle feels it in the object's.
  Vector3 gravity = m_Gravity;
  if (m_Space == ParticleSpace::LOCAL) gravity = GetTransform().InverseTransformDirection(m_Gravity);
  for (size_t i = 0; i < m_Particles.size();) {
    Particle& p = m_Particles[i];
    p.age += _Seconds;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap, so removal is cheap but order is not kept. The index
      // stays put because the moved particle still needs its step.
      p = m_Particles.back();
      m_Particles.pop_back();
      continue;
    }
    // Velocity changes before position, so gravity already acts in this step: from rest, -10 over
    // 0.1 s gives velocity -1 and a move of -0.1 at modifier 1.
    p.velocity += gravity * _Seconds;
    p.position += p.velocity * (m_SpeedModifier * _Seconds);
    ++i;
  }
}

// --- Looks --------------------------------------------------------------------------

Vector3 ParticleSystem::WorldPosition(const Particle& _P) const {
  return m_Space == ParticleSpace::LOCAL ? GetTransform().TransformPoint(_P.position) : _P.position;
}

Vector3 ParticleSystem::WorldVelocity(const Particle& _P) const {
  // Applies the modifier as StepParticles does, so the result matches the actual motion.
  const Vector3 v = _P.velocity * m_SpeedModifier;
  return m_Space == ParticleSpace::LOCAL ? GetTransform().TransformDirection(v) : v;
}

// A particle of size 0.4 with m_SizeOverLife (1, 0) measures 0.2 halfway through its life.
float ParticleSystem::SizeOf(const Particle& _P) const {
  return _P.size * Mathf::Lerp(m_SizeOverLife.x, m_SizeOverLife.y, Mathf::Clamp01(_P.Progress()));
}

// m_EndColor is a multiplier reached from 1, not a target colour: start alpha 0.8 with end alpha 0
// gives 0.4 at half life.
Color ParticleSystem::ColorOf(const Particle& _P) const {
  const float t = Mathf::Clamp01(_P.Progress());
  const Color& s = _P.startColor;
  return Color(s.r * Mathf::Lerp(1.0f, m_EndColor.r, t), s.g * Mathf::Lerp(1.0f, m_EndColor.g, t),
               s.b * Mathf::Lerp(1.0f, m_EndColor.b, t), s.a * Mathf::Lerp(1.0f, m_EndColor.a, t));
}

}  // namespace engine
