/*
 * Runs a small particle effect: authored settings are read and checked, then particles are emitted
 * into a capped list, aged and moved each frame, and turned into world position, velocity, size
 * and colour on request. Update feeds the frame's time to Simulate, which first moves the live
 * particles and then emits new ones while the system plays. Play, Emit and the cycle all end in
 * EmitOne, which draws from the shared Random. Its callers must therefore hold a SideDraws, which
 * swaps the system's own generator in and out. Awake has to seed that generator before the first
 * particle.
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
  // Scopes on one state must not nest: the inner would start from the not yet updated own state,
  // and the outer would overwrite its result.
  explicit SideDraws(Random::State& own) : m_Own(own), m_Saved(Random::GetState()) { Random::SetState(own); }
  ~SideDraws() {
    // The advanced state is kept before the shared one returns; without this each scope would
    // repeat the same draws.
    m_Own = Random::GetState();
    Random::SetState(m_Saved);
  }
  SideDraws(const SideDraws&) = delete;
  SideDraws& operator=(const SideDraws&) = delete;

private:
  Random::State& m_Own;
  Random::State m_Saved;
};

// The shared state as it is (not drawn from), mixed with where and when the
// system wakes: a seeded game repeats its effects, and two effects woken in
// one frame at different places still differ.
Random::State SeedFor(Random::State shared, const Vector3& position, long frame) {
  auto bits = [](float f) {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
  };
  // The multipliers are odd, so different bits stay different after the 32-bit wrap. A coordinate
  // of 0.0 has no bits set and leaves its word as it was.
  shared.s[0] ^= bits(position.x) * 0x9E3779B1u;
  shared.s[1] ^= bits(position.y) * 0x85EBCA77u;
  shared.s[2] ^= bits(position.z) * 0xC2B2AE3Du;
  shared.s[3] ^= static_cast<std::uint32_t>(frame) * 0x27D4EB2Fu;
  if ((shared.s[0] | shared.s[1] | shared.s[2] | shared.s[3]) == 0) shared.s[0] = 1;  // xorshift's dead state
  return shared;
}

}  // namespace

void ParticleBurst::Describe(Fields& f) {
  f.Field("time", time);
  f.Field("count", count);
  if (time < 0.0f) f.Fail(f.Where("time"), "expected 0 or more seconds");
  if (count < 0) f.Fail(f.Where("count"), "expected 0 or more particles");
}

void ParticleSystem::Describe(Fields& f) {
  f.Field("m_MaxParticles", m_MaxParticles);
  f.Field("m_Duration", m_Duration);
  f.Field("m_Loop", m_Loop);
  f.Field("m_PlayOnAwake", m_PlayOnAwake);
  f.Field("m_RateOverTime", m_RateOverTime);
  f.Field("m_Bursts", m_Bursts);
  f.Field("m_Lifetime", m_Lifetime);
  f.Field("m_StartSpeed", m_StartSpeed);
  f.Field("m_StartSize", m_StartSize);
  f.Field("m_SizeOverLife", m_SizeOverLife);
  f.Field("m_StartColor", m_StartColor);
  // Has to come after m_StartColor is read and before the alternative is. While the two are equal,
  // the mix in EmitOne always gives one colour.
  m_StartColorAlt = m_StartColor;
  f.Field("m_StartColorAlt", m_StartColorAlt);
  f.Field("m_EndColor", m_EndColor);
  f.Field("m_Gravity", m_Gravity);
  f.Field("m_SpeedModifier", m_SpeedModifier);
  f.Field("m_Shape", m_Shape);
  f.Field("m_Radius", m_Radius);
  f.Field("m_BoxSize", m_BoxSize);
  f.Field("m_ConeAngle", m_ConeAngle);
  f.Field("m_Space", m_Space);
  f.Field("m_Blend", m_Blend);
  f.Field("m_Stretch", m_Stretch);
  if (m_MaxParticles < 1 || m_MaxParticles > c_MaxCapacity)
    f.Fail(f.Where("m_MaxParticles"), "expected 1 to " + std::to_string(c_MaxCapacity));
  // Written as a negation so that NaN fails too. StepEmission takes a remainder by this value.
  if (!(m_Duration > 0.0f)) f.Fail(f.Where("m_Duration"), "expected a cycle above 0 seconds");
  if (m_RateOverTime < 0.0f) f.Fail(f.Where("m_RateOverTime"), "expected 0 or more particles a second");
  if (!(std::min(m_Lifetime.x, m_Lifetime.y) > 0.0f)) f.Fail(f.Where("m_Lifetime"), "expected lifetimes above 0");
  if (std::min(m_StartSize.x, m_StartSize.y) < 0.0f) f.Fail(f.Where("m_StartSize"), "expected sizes of 0 or more");
  // A number outside the enum would match no case in ShapePoint.
  if (static_cast<int>(m_Shape) < 0 || static_cast<int>(m_Shape) > 3)
    f.Fail(f.Where("m_Shape"), "expected 0 point, 1 sphere, 2 box or 3 cone");
  if (static_cast<int>(m_Space) < 0 || static_cast<int>(m_Space) > 1)
    f.Fail(f.Where("m_Space"), "expected 0 world or 1 local");
  if (static_cast<int>(m_Blend) < 0 || static_cast<int>(m_Blend) > 1)
    f.Fail(f.Where("m_Blend"), "expected 0 alpha or 1 additive");
}

void ParticleSystem::Awake() {
  // Clamped before the cast below, where a negative number would become a huge size.
  m_MaxParticles = std::clamp(m_MaxParticles, 1, c_MaxCapacity);
  m_Particles.reserve(static_cast<size_t>(m_MaxParticles));
  m_Random = SeedFor(Random::GetState(), GetTransform().Position(), Time::FrameCount());
  if (m_PlayOnAwake) Play();
}

void ParticleSystem::Update() {
  if (Time::FrameCount() == m_RestartFrame) return;
  Simulate(Time::DeltaTime());
}

void ParticleSystem::Play() {
  // Playing again while playing changes nothing. After Stop it begins a new cycle at 0 instead of
  // resuming, and particles still alive stay.
  if (m_Playing) return;
  m_Playing = true;
  m_CycleTime = 0.0f;
  m_RateCarry = 0.0f;
  // Bursts at the cycle's very start fire now, not a frame late.
  StepEmission(0.0f);
}

void ParticleSystem::Restart() {
  Clear();
  // Play returns at once while this is set, so it is cleared first. The seed also comes before
  // Play, which may emit start bursts immediately.
  m_Playing = false;
  m_Random = SeedFor(Random::GetState(), GetTransform().Position(), Time::FrameCount());
  m_RestartFrame = Time::FrameCount();
  Play();
}

void ParticleSystem::Emit(int count) {
  SideDraws draws(m_Random);
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Simulate(float seconds) {
  if (seconds <= 0.0f) return;
  // Existing particles move before new ones are emitted, so a new one is first seen at age 0 where
  // it started.
  StepParticles(seconds);
  if (m_Playing) StepEmission(seconds);
}

// --- Emission ------------------------------------------------------------------

// Moves the cycle clock on by seconds and emits what falls in between: the
// bursts whose time is in (before, after], the rate's share (carried over).
void ParticleSystem::StepEmission(float seconds) {
  SideDraws draws(m_Random);
  const float before = m_CycleTime;
  float after = before + seconds;
  // Simulate turns away a step of 0, so 0 can only come from Play and means the start of a cycle.
  const bool fresh = seconds == 0.0f;
  // The open lower end stops a burst firing twice: one at 0.5 fires in the step that ends at 0.5,
  // not in the step that begins there. Inclusive is for a cycle's start, which no earlier step has
  // covered.
  auto burstsIn = [&](float from, float to, bool inclusive) {
    for (const ParticleBurst& b : m_Bursts)
      if ((b.time > from || (inclusive && b.time == from)) && b.time <= to)
        for (int i = 0; i < b.count; ++i) EmitOne();
  };
  if (fresh) {
    burstsIn(0.0f, 0.0f, true);
    return;
  }
  // At 10 a second, a step of 0.25 gives 2.5: two are emitted and 0.5 is carried, so the next such
  // step emits three.
  m_RateCarry += m_RateOverTime * seconds;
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
  // With a duration of 1, a step of 0.5 from 0.75 reaches 1.25: bursts in (0.75, 1] fire above,
  // then those in [0, 0.25] here, and the clock is left at 0.25.
  burstsIn(0.0f, after, true);
  m_CycleTime = after;
}

void ParticleSystem::EmitOne() {
  // Keeps the list within the room reserved in Awake. It returns before any draw, so a dropped
  // particle does not shift later ones.
  if (static_cast<int>(m_Particles.size()) >= m_MaxParticles) return;
  Particle p;
  Vector3 direction{0.0f, 0.0f, 1.0f};
  ShapePoint(p.position, direction);
  p.velocity = direction * Draw(m_StartSpeed);
  // Converted once, at birth, so later moves of the object leave the particle alone. Local
  // particles are converted when asked for.
  if (m_Space == ParticleSpace::WORLD) {
    const Transform& t = GetTransform();
    p.position = t.TransformPoint(p.position);
    p.velocity = t.TransformDirection(p.velocity);
  }
  // One draw for all four channels keeps the colour on the line between the two authored ones. The
  // order of draws here is part of what a seed reproduces.
  const float mix = Random::Value();
  p.startColor =
      Color(Mathf::Lerp(m_StartColor.r, m_StartColorAlt.r, mix), Mathf::Lerp(m_StartColor.g, m_StartColorAlt.g, mix),
            Mathf::Lerp(m_StartColor.b, m_StartColorAlt.b, mix), Mathf::Lerp(m_StartColor.a, m_StartColorAlt.a, mix));
  p.size = Draw(m_StartSize);
  // The floor keeps Progress from dividing by zero.
  p.lifetime = std::max(Draw(m_Lifetime), 1e-3f);
  m_Particles.push_back(p);
}

void ParticleSystem::ShapePoint(Vector3& position, Vector3& direction) const {
  switch (m_Shape) {
    case ParticleShape::POINT:
      position = Vector3(0.0f);
      direction = RandomDirection();
      break;
    case ParticleShape::SPHERE:
      direction = RandomDirection();
      // The cube root spreads points evenly through the volume: a draw of 0.125 lands at half the
      // radius, which encloses an eighth of the ball.
      position = direction * (m_Radius * std::cbrt(Random::Value()));
      break;
    case ParticleShape::BOX:
      position =
          Vector3(Random::Range(-0.5f, 0.5f), Random::Range(-0.5f, 0.5f), Random::Range(-0.5f, 0.5f)) * m_BoxSize;
      direction = Vector3(0.0f, 0.0f, 1.0f);
      break;
    case ParticleShape::CONE: {
      // From a disc of m_Radius, spreading up to m_ConeAngle from +z.
      const float angle = Random::Range(0.0f, Mathf::PI * 2.0f);
      // The square root does the same for the disc's area. The tilt shares r, so the centre goes
      // straight and the rim leans fully: at r 0.5 a 25 degree cone tilts 12.5.
      const float r = std::sqrt(Random::Value());
      const float tilt = m_ConeAngle * Mathf::Deg2Rad * r;
      position = Vector3(std::cos(angle), std::sin(angle), 0.0f) * (m_Radius * r);
      direction = Vector3(std::cos(angle) * std::sin(tilt), std::sin(angle) * std::sin(tilt), std::cos(tilt));
      break;
    }
  }
}

Vector3 ParticleSystem::RandomDirection() const {
  // Uniform on the sphere: z uniform in [-1, 1], the angle around it uniform.
  const float z = Random::Range(-1.0f, 1.0f);
  const float angle = Random::Range(0.0f, Mathf::PI * 2.0f);
  // Rounding could take 1 - z * z just below 0, where the root would be NaN.
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(angle), r * std::sin(angle), z};
}

float ParticleSystem::Draw(const Vector2& range) const { return Random::Range(range.x, range.y); }

// --- Simulation -------------------------------------------------------------------

void ParticleSystem::StepParticles(float seconds) {
  // Gravity pulls in world space; a local-space particle feels it in the object's.
  Vector3 gravity = m_Gravity;
  // Worked out anew each step, since the object may have turned.
  if (m_Space == ParticleSpace::LOCAL) gravity = GetTransform().InverseTransformDirection(m_Gravity);
  for (size_t i = 0; i < m_Particles.size();) {
    Particle& p = m_Particles[i];
    p.age += seconds;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap, so removal is cheap but order is not kept. The index
      // stays put because the particle moved here has not been stepped yet.
      p = m_Particles.back();
      m_Particles.pop_back();
      continue;
    }
    p.velocity += gravity * seconds;
    // Uses the velocity just updated. The modifier scales the distance moved, falling included,
    // but never the stored velocity.
    p.position += p.velocity * (m_SpeedModifier * seconds);
    ++i;
  }
}

// --- Looks --------------------------------------------------------------------------

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  return m_Space == ParticleSpace::LOCAL ? GetTransform().TransformPoint(p.position) : p.position;
}

Vector3 ParticleSystem::WorldVelocity(const Particle& p) const {
  const Vector3 v = p.velocity * m_SpeedModifier;
  return m_Space == ParticleSpace::LOCAL ? GetTransform().TransformDirection(v) : v;
}

float ParticleSystem::SizeOf(const Particle& p) const {
  // A size of 0.4 going from 1 to 0 over life is 0.3 at a quarter of its lifetime.
  return p.size * Mathf::Lerp(m_SizeOverLife.x, m_SizeOverLife.y, Mathf::Clamp01(p.Progress()));
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  const float t = Mathf::Clamp01(p.Progress());
  const Color& s = p.startColor;
  // The end colour is a multiplier, not a target: a start alpha of 0.8 with an end alpha of 0 is
  // 0.4 halfway through.
  return Color(s.r * Mathf::Lerp(1.0f, m_EndColor.r, t), s.g * Mathf::Lerp(1.0f, m_EndColor.g, t),
               s.b * Mathf::Lerp(1.0f, m_EndColor.b, t), s.a * Mathf::Lerp(1.0f, m_EndColor.a, t));
}

}  // namespace engine
