/*
 * Implements the scalar, vector, colour and rotation helpers as functions without shared state.
 * The interpolating ones clamp t to 0..1 first, and the rotation ones normalise their results so
 * rounding does not build up over repeated use. Angles are degrees at the interface and radians
 * inside.
 */
#include "engine/Math.h"

#include <algorithm>

#include <glm/gtx/quaternion.hpp>

namespace engine {

Color Color::FromRgb(std::uint32_t rgb, float a) {
  // Only the low 24 bits are read and alpha comes separately: 0xFF8000 gives r 1, g 128/255, b 0.
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

Color Lerp(const Color& a, const Color& bIn, float tIn) {
  float t = Mathf::Clamp01(tIn);
  return {a.r + (bIn.r - a.r) * t, a.g + (bIn.g - a.g) * t, a.b + (bIn.b - a.b) * t, a.a + (bIn.a - a.a) * t};
}

namespace Mathf {

float InverseLerp(float a, float bIn, float v) {
  if (a == bIn) return 0.0f;
  return Clamp01((v - a) / (bIn - a));
}

// In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }

float MoveTowards(float current, float target, float maxDelta) {
  // Returning the target itself prevents overshoot and lets callers compare for arrival exactly.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

// Floor, unlike fmod, wraps negatives upward: -1 with length 3 gives 2. The clamp catches rounding
// just outside the range.
float Repeat(float tIn, float length) { return Clamp(tIn - std::floor(tIn / length) * length, 0.0f, length); }

float PingPong(float tIn, float length) {
  float t = Repeat(tIn, length * 2.0f);
  // With length 3, an input of 5 is on the way back: 3 - |5 - 3| = 1.
  return length - std::fabs(t - length);
}

float SmoothStep(float from, float to, float tIn) {
  float t = Clamp01(tIn);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

bool Approximately(float a, float bIn) {
  // The tolerance grows with the larger value, about 0.001 at 1000; the Epsilon term keeps it
  // above zero when both are 0.
  return std::fabs(bIn - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(bIn)), Epsilon * 8.0f);
}

}  // namespace Mathf

namespace Vec {

Vector3 Normalized(const Vector3& v) {
  float len = glm::length(v);
  return len > 1e-5f ? v / len : Vector3(0.0f);
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
  Vector3 delta = target - current;
  float dist = glm::length(delta);
  if (dist <= maxDistance || dist == 0.0f) return target;
  return current + delta / dist * maxDistance;
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
  float len = glm::length(v);
  return len > maxLength && len > 0.0f ? v * (maxLength / len) : v;
}

}  // namespace Vec

namespace Rot {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  return glm::angleAxis(degrees * Mathf::Deg2Rad, Vec::Normalized(axis));
}

Quaternion Euler(const Vector3& degrees) {
  // Applied to a vector: z first, then x, then y.
  return AngleAxis(degrees.y, Vec::Up) * AngleAxis(degrees.x, Vec::Right) * AngleAxis(degrees.z, Vec::Forward);
}

namespace {
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // Snaps angles just short of a full turn to 0, so a tiny negative rounding error does not read
  // as nearly 360.
  if (d >= 360.0f - 1e-4f) d = 0.0f;
  return d;
}
}  // namespace

Vector3 EulerAngles(const Quaternion& q) {
  // Decompose R = Ry * Rx * Rz from the rotation matrix (column-major in glm: m[col][row]).
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  float sinX = -m[2][1];  // row 1, column 2
  sinX = Mathf::Clamp(sinX, -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y, z;
  // Near a pitch of 90 or -90 degrees, the arguments of both atan2 calls shrink towards zero and
  // would yield noise.
  if (std::fabs(sinX) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold the roll into the yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    // Only yaw minus roll is defined at pitch 90 (their sum at -90): yaw 30 with roll 10 reads
    // back as yaw 20, roll 0.
    z = 0.0f;
  }
  return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = Vec::Normalized(forward);
  if (glm::length(f) == 0.0f) return Identity;
  Vector3 r = glm::cross(up, f);
  // An up parallel to forward gives no right vector, so another axis stands in, chosen not to be
  // parallel to f itself.
  if (glm::length(r) < 1e-6f) r = glm::cross(std::fabs(f.y) < 0.99f ? Vec::Up : Vec::Forward, f);
  r = glm::normalize(r);
  Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& bIn, float tIn) {
  return glm::normalize(glm::slerp(glm::normalize(a), glm::normalize(bIn), Mathf::Clamp01(tIn)));
}

Quaternion Lerp(const Quaternion& a, const Quaternion& bIn, float tIn) {
  // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
  Quaternion b = glm::dot(a, bIn) < 0.0f ? -bIn : bIn;
  float t = Mathf::Clamp01(tIn);
  return glm::normalize(a * (1.0f - t) + b * t);
}

float Angle(const Quaternion& a, const Quaternion& bIn) {
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(bIn)));
  d = std::min(d, 1.0f);
  // Nearly equal rotations return exactly 0, which RotateTowards tests before dividing by the
  // angle.
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // Rotations 90 degrees apart with maxDegrees 30 give t = 1/3; the cap at 1 stops at the target.
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
  return glm::rotation(Vec::Normalized(from), Vec::Normalized(to));
}

}  // namespace Rot
}  // namespace engine
