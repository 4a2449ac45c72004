#pragma once
// Curve: authored animation curves, a value over time.
//
//   Keyframe                     time, value and the slopes on either side of it
//   AnimationCurve(keys)         keys are kept sorted by time
//   curve.Evaluate(time)         cubic Hermite between keys, ends held outside
//   AnimationCurve::Linear/Constant/EaseInOut   the common shapes, ready made
//   curve.AddKey / SetKeys / Keys / Length      editing and reading the keys
//
// Evaluation matches how game editors evaluate their curves, so a curve
// authored there plays back the same: between two keys the left key's
// outTangent and the right key's inTangent (slopes in value per time unit)
// are scaled by the segment's duration. An infinite tangent on either side
// makes the segment a step that holds the left value.

#include <vector>

namespace engine {

struct Keyframe {
  float time;
  float value;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

class AnimationCurve {
public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // Empty curve: 0. One key: its value. Before the first / after the last key:
  // that key's value.
  float Evaluate(float time) const;

  // A straight line: both tangents are the slope. Equal times give one key.
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);
  // Flat at both ends (zero tangents): starts and stops smoothly.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

  // Inserts after any keys at the same time; returns the new key's index.
  int AddKey(const Keyframe& key);
  void SetKeys(std::vector<Keyframe> keys);
  const std::vector<Keyframe>& Keys() const { return m_Keys; }
  // Number of keys.
  int Length() const { return static_cast<int>(m_Keys.size()); }

private:
  static float EvaluateSegment(const Keyframe& left, const Keyframe& right, float time);

  std::vector<Keyframe> m_Keys;
};

}  // namespace engine
