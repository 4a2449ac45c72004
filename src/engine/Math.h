#pragma once
// Math: the value types every module speaks, and the interpolation helpers.
//
//   Vector2 Vector3 Vector4 Vector2Int Quaternion Matrix4   (glm underneath)
//   Color                      r, g, b, a floats
//   Mathf::Lerp/Clamp01/...    clamped interpolation, rounding half to even
//   Vec::Lerp/Distance/...     the same for vectors
//   Rot::Euler/EulerAngles/... rotations built from and read as degrees
//
// Axes: x across the run, y up, z along the run. Euler angles are degrees and
// apply z first, then x, then y (roll, pitch, yaw), so (0, 90, 0) turns +z to +x.

#include <cmath>
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float _R, float _G, float _B, float _A = 1.0f) : r(_R), g(_G), b(_B), a(_A) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // From 0xRRGGBB or 0xRRGGBBAA written as "#RRGGBB" / "#RRGGBBAA" in assets.
  static Color FromRgb(std::uint32_t _Rgb, float _A = 1.0f);

  Color operator*(float _S) const { return {r * _S, g * _S, b * _S, a * _S}; }
  Color operator+(const Color& _O) const { return {r + _O.r, g + _O.g, b + _O.b, a + _O.a}; }
  Color operator-(const Color& _O) const { return {r - _O.r, g - _O.g, b - _O.b, a - _O.a}; }
  bool operator==(const Color&) const = default;
};

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1.17549435e-38f;

inline float Clamp(float _V, float _Min, float _Max) { return _V < _Min ? _Min : (_V > _Max ? _Max : _V); }
inline int Clamp(int _V, int _Min, int _Max) { return _V < _Min ? _Min : (_V > _Max ? _Max : _V); }
inline float Clamp01(float _V) { return Clamp(_V, 0.0f, 1.0f); }
// a + (b - a) * t with t clamped to [0, 1].
inline float Lerp(float _A, float _B, float _T) { return _A + (_B - _A) * Clamp01(_T); }
inline float LerpUnclamped(float _A, float _B, float _T) { return _A + (_B - _A) * _T; }
// Where _V lies between _A and _B, clamped to [0, 1]; 0 when _A equals _B.
float InverseLerp(float _A, float _B, float _V);
// Nearest integer; exact halves go to the even neighbour.
int RoundToInt(float _V);
inline int FloorToInt(float _V) { return static_cast<int>(std::floor(_V)); }
inline int CeilToInt(float _V) { return static_cast<int>(std::ceil(_V)); }
float MoveTowards(float _Current, float _Target, float _MaxDelta);
float Repeat(float _T, float _Length);
float PingPong(float _T, float _Length);
float SmoothStep(float _From, float _To, float _T);
inline float Sign(float _V) { return _V >= 0.0f ? 1.0f : -1.0f; }
bool Approximately(float _A, float _B);
}  // namespace Mathf

namespace Vec {
inline const Vector3 Zero{0, 0, 0};
inline const Vector3 One{1, 1, 1};
inline const Vector3 Up{0, 1, 0};
inline const Vector3 Down{0, -1, 0};
inline const Vector3 Forward{0, 0, 1};
inline const Vector3 Back{0, 0, -1};
inline const Vector3 Right{1, 0, 0};
inline const Vector3 Left{-1, 0, 0};

inline Vector3 Lerp(const Vector3& _A, const Vector3& _B, float _T) { return _A + (_B - _A) * Mathf::Clamp01(_T); }
inline Vector2 Lerp(const Vector2& _A, const Vector2& _B, float _T) { return _A + (_B - _A) * Mathf::Clamp01(_T); }
inline Vector3 LerpUnclamped(const Vector3& _A, const Vector3& _B, float _T) { return _A + (_B - _A) * _T; }
inline float Distance(const Vector3& _A, const Vector3& _B) { return glm::length(_B - _A); }
inline float Magnitude(const Vector3& _V) { return glm::length(_V); }
inline float SqrMagnitude(const Vector3& _V) { return glm::dot(_V, _V); }
// Unit vector, or zero for a (near) zero vector instead of NaNs.
Vector3 Normalized(const Vector3& _V);
Vector3 MoveTowards(const Vector3& _Current, const Vector3& _Target, float _MaxDistance);
Vector3 ClampMagnitude(const Vector3& _V, float _MaxLength);
}  // namespace Vec

Color Lerp(const Color& _A, const Color& _B, float _T);

namespace Rot {
inline const Quaternion Identity{1, 0, 0, 0};
// From Euler angles in degrees (z, then x, then y).
Quaternion Euler(const Vector3& _Degrees);
inline Quaternion Euler(float _X, float _Y, float _Z) { return Euler(Vector3(_X, _Y, _Z)); }
// Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles(q)) == q.
Vector3 EulerAngles(const Quaternion& _Q);
Quaternion AngleAxis(float _Degrees, const Vector3& _Axis);
// Rotation whose forward (+z) is _Forward and whose up is as close to _Up as possible.
Quaternion LookRotation(const Vector3& _Forward, const Vector3& _Up = Vec::Up);
// Spherical interpolation, normalised, t clamped to [0, 1].
Quaternion Slerp(const Quaternion& _A, const Quaternion& _B, float _T);
Quaternion Lerp(const Quaternion& _A, const Quaternion& _B, float _T);
Quaternion RotateTowards(const Quaternion& _From, const Quaternion& _To, float _MaxDegrees);
// Angle in degrees between two rotations.
float Angle(const Quaternion& _A, const Quaternion& _B);
Quaternion FromToRotation(const Vector3& _From, const Vector3& _To);
}  // namespace Rot

}  // namespace engine
