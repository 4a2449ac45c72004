#include "engine/Curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {
bool EarlierThan(const Keyframe& _A, const Keyframe& _B) { return _A.time < _B.time; }
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> _Keys) { SetKeys(std::move(_Keys)); }

void AnimationCurve::SetKeys(std::vector<Keyframe> _Keys) {
  m_Keys = std::move(_Keys);
  // Stable, so authored keys sharing a time keep their order.
  std::stable_sort(m_Keys.begin(), m_Keys.end(), EarlierThan);
}

int AnimationCurve::AddKey(const Keyframe& _Key) {
  auto index = std::upper_bound(m_Keys.begin(), m_Keys.end(), _Key, EarlierThan) - m_Keys.begin();
  m_Keys.insert(m_Keys.begin() + index, _Key);
  return static_cast<int>(index);
}

float AnimationCurve::Evaluate(float _Time) const {
  if (m_Keys.empty()) return 0.0f;
  // Written as "not after" so a NaN time also lands on the first key.
  if (!(_Time > m_Keys.front().time)) return m_Keys.front().value;
  if (_Time >= m_Keys.back().time) return m_Keys.back().value;
  // The first key after _Time closes the segment; it has a predecessor since
  // _Time is past the first key, and lies later than it, so the segment has
  // a duration even when several keys share a time.
  auto right = std::upper_bound(m_Keys.begin(), m_Keys.end(), Keyframe{_Time, 0.0f}, EarlierThan);
  return EvaluateSegment(*(right - 1), *right, _Time);
}

float AnimationCurve::EvaluateSegment(const Keyframe& _Left, const Keyframe& _Right, float _Time) {
  if (std::isinf(_Left.outTangent) || std::isinf(_Right.inTangent)) return _Left.value;
  float duration = _Right.time - _Left.time;
  float t = (_Time - _Left.time) / duration;
  float t2 = t * t;
  float t3 = t2 * t;
  float fromLeft = 2.0f * t3 - 3.0f * t2 + 1.0f;
  float fromLeftSlope = t3 - 2.0f * t2 + t;
  float fromRightSlope = t3 - t2;
  float fromRight = -2.0f * t3 + 3.0f * t2;
  return fromLeft * _Left.value + fromLeftSlope * _Left.outTangent * duration +
         fromRightSlope * _Right.inTangent * duration + fromRight * _Right.value;
}

AnimationCurve AnimationCurve::Linear(float _TimeStart, float _ValueStart, float _TimeEnd, float _ValueEnd) {
  if (_TimeStart == _TimeEnd) return AnimationCurve(std::vector<Keyframe>{{_TimeStart, _ValueStart}});
  float slope = (_ValueEnd - _ValueStart) / (_TimeEnd - _TimeStart);
  return AnimationCurve(
      std::vector<Keyframe>{{_TimeStart, _ValueStart, slope, slope}, {_TimeEnd, _ValueEnd, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float _TimeStart, float _TimeEnd, float _Value) {
  return Linear(_TimeStart, _Value, _TimeEnd, _Value);
}

AnimationCurve AnimationCurve::EaseInOut(float _TimeStart, float _ValueStart, float _TimeEnd, float _ValueEnd) {
  if (_TimeStart == _TimeEnd) return AnimationCurve(std::vector<Keyframe>{{_TimeStart, _ValueStart}});
  return AnimationCurve(std::vector<Keyframe>{{_TimeStart, _ValueStart}, {_TimeEnd, _ValueEnd}});
}

}  // namespace engine
