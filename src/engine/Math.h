#pragma once
// Math: the value types every module speaks, and the interpolation helpers.
//
//   Vector2 Vector3 Vector4 Vector2Int Quaternion Matrix4   (glm underneath)
//   Color                      r, g, b, a floats
//   Rect                       an axis-aligned rectangle (UI, the safe area)
//   Mathf::Lerp/Clamp01/...    clamped interpolation, rounding half to even
//   Vec::Lerp/Distance/...     the same for vectors
//   Rot::Euler/EulerAngles/... rotations built from and read as degrees
//
// Axes: x across the run, y up, z along the run. Euler angles are degrees and
// apply z first, then x, then y (roll, pitch, yaw), so (0, 90, 0) turns +z to +x.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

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
  constexpr Color(float rIn, float gIn, float bIn, float aIn = 1.0f) : r(rIn), g(gIn), b(bIn), a(aIn) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // From 0xRRGGBB or 0xRRGGBBAA written as "#RRGGBB" / "#RRGGBBAA" in assets.
  static Color FromRgb(std::uint32_t rgb, float aIn = 1.0f);

  Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  bool operator==(const Color&) const = default;
};

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1.17549435e-38f;

inline float Clamp(float v, float min, float max) { return v < min ? min : (v > max ? max : v); }
inline int Clamp(int v, int min, int max) { return v < min ? min : (v > max ? max : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// a + (b - a) * t with t clamped to [0, 1].
inline float Lerp(float aIn, float bIn, float t) { return aIn + (bIn - aIn) * Clamp01(t); }
inline float LerpUnclamped(float aIn, float bIn, float t) { return aIn + (bIn - aIn) * t; }
// Where v lies between aIn and bIn, clamped to [0, 1]; 0 when aIn equals bIn.
float InverseLerp(float aIn, float bIn, float v);
// Nearest integer; exact halves go to the even neighbour.
int RoundToInt(float v);
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
float MoveTowards(float current, float target, float maxDelta);
float Repeat(float t, float length);
float PingPong(float t, float length);
float SmoothStep(float from, float to, float t);
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
bool Approximately(float aIn, float bIn);
// Whole-number sums and products that stop at int's limits instead of overflowing: counters,
// levels and balances read back from a save may already sit at a limit.
inline int AddSaturated(int aIn, int bIn) {
  const long long sum = static_cast<long long>(aIn) + bIn;
  return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
inline int SubtractSaturated(int aIn, int bIn) {
  const long long difference = static_cast<long long>(aIn) - bIn;
  return static_cast<int>(
      std::clamp<long long>(difference, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
inline int MultiplySaturated(int aIn, int bIn) {
  const long long product = static_cast<long long>(aIn) * bIn;
  return static_cast<int>(
      std::clamp<long long>(product, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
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

inline Vector3 Lerp(const Vector3& aIn, const Vector3& bIn, float t) { return aIn + (bIn - aIn) * Mathf::Clamp01(t); }
inline Vector2 Lerp(const Vector2& aIn, const Vector2& bIn, float t) { return aIn + (bIn - aIn) * Mathf::Clamp01(t); }
inline Vector3 LerpUnclamped(const Vector3& aIn, const Vector3& bIn, float t) { return aIn + (bIn - aIn) * t; }
inline float Distance(const Vector3& aIn, const Vector3& bIn) { return glm::length(bIn - aIn); }
inline float Magnitude(const Vector3& v) { return glm::length(v); }
inline float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
// Unit vector, or zero for a (near) zero vector instead of NaNs.
Vector3 Normalized(const Vector3& v);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
}  // namespace Vec

Color Lerp(const Color& aIn, const Color& bIn, float t);

namespace Rot {
inline const Quaternion Identity{1, 0, 0, 0};
// From Euler angles in degrees (z, then x, then y).
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
// Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles(q)) == q.
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation whose forward (+z) is forward and whose up is as close to up as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec::Up);
// Spherical interpolation, normalised, t clamped to [0, 1].
Quaternion Slerp(const Quaternion& aIn, const Quaternion& bIn, float t);
Quaternion Lerp(const Quaternion& aIn, const Quaternion& bIn, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
// Angle in degrees between two rotations.
float Angle(const Quaternion& aIn, const Quaternion& bIn);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
}  // namespace Rot

// An axis-aligned rectangle; min inclusive, max exclusive when hit testing.
struct Rect {
  Vector2 min{0.0f};
  Vector2 max{0.0f};

  Vector2 Size() const { return max - min; }
  float Width() const { return max.x - min.x; }
  float Height() const { return max.y - min.y; }
  Vector2 Center() const { return (min + max) * 0.5f; }
  bool Contains(Vector2 point) const {
    return point.x >= min.x && point.x < max.x && point.y >= min.y && point.y < max.y;
  }
  // The overlap; empty (max <= min) when the two do not meet.
  Rect Intersect(const Rect& other) const { return {glm::max(min, other.min), glm::min(max, other.max)}; }
  bool operator==(const Rect&) const = default;
};

// The same bits, not merely equal: -0 differs from 0 here, and a NaN equals
// itself. For kept results handed back in place of working them out again,
// which must be exactly what the work would give.
// (A copy of the bytes, since the web toolchain's library has no std::bit_cast.)
inline bool SameBits(float a, float b) {
  std::uint32_t bitsA = 0;
  std::uint32_t bitsB = 0;
  std::memcpy(&bitsA, &a, sizeof a);
  std::memcpy(&bitsB, &b, sizeof b);
  return bitsA == bitsB;
}
inline bool SameBits(const Vector2& a, const Vector2& b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y); }
inline bool SameBits(const Vector3& a, const Vector3& b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}
inline bool SameBits(const Quaternion& a, const Quaternion& b) {
  return SameBits(a.w, b.w) && SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}
inline bool SameBits(const Color& a, const Color& b) {
  return SameBits(a.r, b.r) && SameBits(a.g, b.g) && SameBits(a.b, b.b) && SameBits(a.a, b.a);
}

}  // namespace engine
