/*
 * Supplies color, scalar, vector and rotation arithmetic on top of glm, with defined answers for
 * awkward input such as equal endpoints or a zero direction. Rotation angles go in and come out in
 * degrees, with radians used only inside. Blend factors are clamped to 0..1, so the blends do not
 * extrapolate. Euler and EulerAngles share one axis order and have to change together.
 */
#include "engine/Math.h"

#include <algorithm>

#include <glm/gtx/quaternion.hpp>

namespace engine {

// 0xFF8000 gives red 1, green 128/255 (about 0.502) and blue 0; bits above the low 24 are ignored.
Color Color::FromRgb(std::uint32_t _Rgb, float _A) {
  return {((_Rgb >> 16) & 0xFF) / 255.0f, ((_Rgb >> 8) & 0xFF) / 255.0f, (_Rgb & 0xFF) / 255.0f, _A};
}

Color Lerp(const Color& _A, const Color& _B, float _T) {
  float t = Mathf::Clamp01(_T);
  return {_A.r + (_B.r - _A.r) * t, _A.g + (_B.g - _A.g) * t, _A.b + (_B.b - _A.b) * t, _A.a + (_B.a - _A.a) * t};
}

namespace Mathf {

// The ends may be in either order: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75.
float InverseLerp(float _A, float _B, float _V) {
  if (_A == _B) return 0.0f;
  return Clamp01((_V - _A) / (_B - _A));
}

// In the default rounding mode halves go to the even neighbor: 2.5 gives 2, 3.5 gives 4.
int RoundToInt(float _V) { return static_cast<int>(std::nearbyint(_V)); }

float MoveTowards(float _Current, float _Target, float _MaxDelta) {
  // Landing exactly on the target prevents overshoot: 8 towards 10 by 3 gives 10, not 11.
  if (std::fabs(_Target - _Current) <= _MaxDelta) return _Target;
  return _Current + Sign(_Target - _Current) * _MaxDelta;
}

// floor keeps negative input in range: -1 with length 3 gives -1 + 3 = 2. The length must not be
// zero.
float Repeat(float _T, float _Length) { return Clamp(_T - std::floor(_T / _Length) * _Length, 0.0f, _Length); }

// With length 3, 5 is two past the peak and gives 3 - |5 - 3| = 1.
float PingPong(float _T, float _Length) {
  float t = Repeat(_T, _Length * 2.0f);
  return _Length - std::fabs(t - _Length);
}

float SmoothStep(float _From, float _To, float _T) {
  float t = Clamp01(_T);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return _To * t + _From * (1.0f - t);
}

bool Approximately(float _A, float _B) {
  // The tolerance grows with the values, about 0.001 at 1000; the Epsilon term takes over near
  // zero, where a relative one would vanish.
  return std::fabs(_B - _A) < std::max(1e-6f * std::max(std::fabs(_A), std::fabs(_B)), Epsilon * 8.0f);
}

}  // namespace Mathf

namespace Vec {

Vector3 Normalized(const Vector3& _V) {
  float len = glm::length(_V);
  return len > 1e-5f ? _V / len : Vector3(0.0f);
}

Vector3 MoveTowards(const Vector3& _Current, const Vector3& _Target, float _MaxDistance) {
  Vector3 delta = _Target - _Current;
  float dist = glm::length(delta);
  // The zero test matters for a negative _MaxDistance, which would otherwise lead to a division by
  // zero.
  if (dist <= _MaxDistance || dist == 0.0f) return _Target;
  return _Current + delta / dist * _MaxDistance;
}

Vector3 ClampMagnitude(const Vector3& _V, float _MaxLength) {
  float len = glm::length(_V);
  return len > _MaxLength && len > 0.0f ? _V * (_MaxLength / len) : _V;
}

}  // namespace Vec

namespace Rot {

Quaternion AngleAxis(float _Degrees, const Vector3& _Axis) {
  return glm::angleAxis(_Degrees * Mathf::Deg2Rad, Vec::Normalized(_Axis));
}

Quaternion Euler(const Vector3& _Degrees) {
  // Applied to a vector: z first, then x, then y.
  return AngleAxis(_Degrees.y, Vec::Up) * AngleAxis(_Degrees.x, Vec::Right) * AngleAxis(_Degrees.z, Vec::Forward);
}

namespace {
float Wrap360(float _Degrees) {
  float d = std::fmod(_Degrees, 360.0f);
  // fmod keeps the sign, so -90 becomes 270 here.
  if (d < 0.0f) d += 360.0f;
  // Rounding noise just below a full turn reads as 0 instead of 359.9999.
  if (d >= 360.0f - 1e-4f) d = 0.0f;
  return d;
}
}  // namespace

Vector3 EulerAngles(const Quaternion& _Q) {
  // Decompose R = Ry * Rx * Rz from the rotation matrix (column-major in glm: m[col][row]).
  glm::mat3 m = glm::mat3_cast(glm::normalize(_Q));
  float sinX = -m[2][1];  // row 1, column 2
  // Rounding can push the sine slightly past 1, where asin returns NaN.
  sinX = Mathf::Clamp(sinX, -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y, z;
  if (std::fabs(sinX) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold the roll into the yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    // Looking straight up or down, yaw and roll turn about the same axis, so only their
    // combination can be recovered.
    z = 0.0f;
  }
  return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

Quaternion LookRotation(const Vector3& _Forward, const Vector3& _Up) {
  Vector3 f = Vec::Normalized(_Forward);
  if (glm::length(f) == 0.0f) return Identity;
  Vector3 r = glm::cross(_Up, f);
  // An up vector parallel to forward leaves no right direction, so another axis is crossed
  // instead.
  if (glm::length(r) < 1e-6f) r = glm::cross(std::fabs(f.y) < 0.99f ? Vec::Up : Vec::Forward, f);
  r = glm::normalize(r);
  Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

Quaternion Slerp(const Quaternion& _A, const Quaternion& _B, float _T) {
  return glm::normalize(glm::slerp(glm::normalize(_A), glm::normalize(_B), Mathf::Clamp01(_T)));
}

Quaternion Lerp(const Quaternion& _A, const Quaternion& _B, float _T) {
  // A quaternion and its negative are the same rotation; flipping the sign blends along the
  // shorter way.
  Quaternion b = glm::dot(_A, _B) < 0.0f ? -_B : _B;
  float t = Mathf::Clamp01(_T);
  return glm::normalize(_A * (1.0f - t) + b * t);
}

float Angle(const Quaternion& _A, const Quaternion& _B) {
  float d = std::fabs(glm::dot(glm::normalize(_A), glm::normalize(_B)));
  d = std::min(d, 1.0f);
  // acos is imprecise near 1, so differences under roughly 0.16 degrees count as none.
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& _From, const Quaternion& _To, float _MaxDegrees) {
  float angle = Angle(_From, _To);
  if (angle == 0.0f) return _To;
  // At 90 degrees apart, a limit of 30 gives a factor of 1/3.
  return Slerp(_From, _To, std::min(1.0f, _MaxDegrees / angle));
}

Quaternion FromToRotation(const Vector3& _From, const Vector3& _To) {
  return glm::rotation(Vec::Normalized(_From), Vec::Normalized(_To));
}

}  // namespace Rot
}  // namespace engine
