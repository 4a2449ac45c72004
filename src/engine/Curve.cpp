#include "engine/Curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {
bool EarlierThan(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  m_Keys = std::move(keys);
  // Stable, so authored keys sharing a time keep their order.
  std::stable_sort(m_Keys.begin(), m_Keys.end(), EarlierThan);
}

int AnimationCurve::AddKey(const Keyframe& key) {
  auto index = std::upper_bound(m_Keys.begin(), m_Keys.end(), key, EarlierThan) - m_Keys.begin();
  m_Keys.insert(m_Keys.begin() + index, key);
  return static_cast<int>(index);
}

float AnimationCurve::Evaluate(float time) const {
  if (m_Keys.empty()) return 0.0f;
  // Written as "not after" so a NaN time also lands on the first key.
  if (!(time > m_Keys.front().time)) return m_Keys.front().value;
  if (time >= m_Keys.back().time) return m_Keys.back().value;
  // The first key after time closes the segment; it has a predecessor since
  // time is past the first key, and lies later than it, so the segment has
  // a duration even when several keys share a time.
  auto right = std::upper_bound(m_Keys.begin(), m_Keys.end(), Keyframe{time, 0.0f}, EarlierThan);
  return EvaluateSegment(*(right - 1), *right, time);
}

float AnimationCurve::EvaluateSegment(const Keyframe& left, const Keyframe& right, float time) {
  if (std::isinf(left.outTangent) || std::isinf(right.inTangent)) return left.value;
  float duration = right.time - left.time;
  float t = (time - left.time) / duration;
  float t2 = t * t;
  float t3 = t2 * t;
  float fromLeft = 2.0f * t3 - 3.0f * t2 + 1.0f;
  float fromLeftSlope = t3 - 2.0f * t2 + t;
  float fromRightSlope = t3 - t2;
  float fromRight = -2.0f * t3 + 3.0f * t2;
  return fromLeft * left.value + fromLeftSlope * left.outTangent * duration +
         fromRightSlope * right.inTangent * duration + fromRight * right.value;
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve(std::vector<Keyframe>{{timeStart, valueStart}});
  float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  return AnimationCurve(
      std::vector<Keyframe>{{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  return Linear(timeStart, value, timeEnd, value);
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve(std::vector<Keyframe>{{timeStart, valueStart}});
  return AnimationCurve(std::vector<Keyframe>{{timeStart, valueStart}, {timeEnd, valueEnd}});
}

}  // namespace engine
