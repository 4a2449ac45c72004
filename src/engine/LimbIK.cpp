#include "engine/LimbIK.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtx/quaternion.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"

namespace engine {

STRADDLE_COMPONENT(LimbIK);

namespace {

constexpr float c_Tiny = 1e-6f;

// Some unit vector at right angles to the unit vector _Axis.
Vector3 AnyPerpendicular(const Vector3& _Axis) {
  return glm::normalize(glm::cross(_Axis, std::fabs(_Axis.y) < 0.9f ? Vec::Up : Vec::Right));
}

// The unit direction of _V across the unit vector _Axis; zero when _V lies
// (nearly) along it.
Vector3 Across(const Vector3& _V, const Vector3& _Axis) {
  Vector3 across = _V - _Axis * glm::dot(_V, _Axis);
  float length = glm::length(across);
  return length > 1e-4f * std::max(1.0f, glm::length(_V)) ? across / length : Vec::Zero;
}

// The shortest turn from _From to _To; none when either is (nearly) zero.
Quaternion TurnBetween(const Vector3& _From, const Vector3& _To) {
  float from = glm::length(_From), to = glm::length(_To);
  if (from < c_Tiny || to < c_Tiny) return Rot::Identity;
  return glm::rotation(_From / from, _To / to);
}

}  // namespace

// --- The solution -------------------------------------------------------------

TwoBoneSolution LimbIK::SolveTwoBone(const Vector3& _Root, const Vector3& _Mid, const Vector3& _End,
                                     const Vector3& _Target, const Vector3& _Pole) {
  return SolveTwoBone(_Root, Vec::Distance(_Root, _Mid), Vec::Distance(_Mid, _End), _Target, _Pole, _Mid - _Root);
}

TwoBoneSolution LimbIK::SolveTwoBone(const Vector3& _Root, float _UpperLength, float _LowerLength,
                                     const Vector3& _Target, const Vector3& _Pole, const Vector3& _BendHint) {
  const float upper = std::max(_UpperLength, 0.0f);
  const float lower = std::max(_LowerLength, 0.0f);
  Vector3 toTarget = _Target - _Root;
  float distance = glm::length(toTarget);
  // A target on the root gives no direction: hang the limb down.
  Vector3 along = distance > c_Tiny ? toTarget / distance : Vec::Down;
  float reach = Mathf::Clamp(distance, std::fabs(upper - lower), upper + lower);

  Vector3 bend = Across(_Pole - _Root, along);
  if (bend == Vec::Zero) bend = Across(_BendHint, along);
  if (bend == Vec::Zero) bend = AnyPerpendicular(along);

  // The mid joint sits `across` off the root-to-end line at `down` along it.
  // The height comes from Heron's product, whose last factor is exactly zero
  // at full stretch, where the cosine route loses the straight line to rounding.
  float down = 0.0f, across = upper;
  if (reach > c_Tiny) {
    down = (upper * upper + reach * reach - lower * lower) / (2.0f * reach);
    float product = std::max(0.0f, upper + lower + reach) * std::max(0.0f, lower + reach - upper) *
                    std::max(0.0f, upper + reach - lower) * std::max(0.0f, upper + lower - reach);
    across = std::sqrt(product) / (2.0f * reach);
  }

  return {_Root + along * down + bend * across, _Root + along * reach};
}

// --- The component ------------------------------------------------------------

void LimbIK::Link::Bind(Transform* _Transform) {
  transform = _Transform;
  object = _Transform ? &_Transform->GetGameObject() : nullptr;
}

void LimbIK::Describe(Fields& _F) {
  _F.Field("m_Root", m_Root.transform);
  _F.Field("m_Mid", m_Mid.transform);
  _F.Field("m_End", m_End.transform);
  _F.Field("m_Target", m_Target.transform);
  _F.Field("m_Pole", m_Pole.transform);
  _F.Field("m_Weight", m_Weight);
  _F.Field("m_MatchTargetRotation", m_MatchTargetRotation);
  if (m_Weight < 0.0f || m_Weight > 1.0f) _F.Fail(_F.Where("m_Weight"), "expected a weight from 0 to 1");
}

void LimbIK::Awake() {
  for (Link* link : {&m_Root, &m_Mid, &m_End, &m_Target, &m_Pole}) link->Bind(link->transform);
  MeasureRestPose();
}

void LimbIK::SetBones(Transform* _Root, Transform* _Mid, Transform* _End) {
  m_Root.Bind(_Root);
  m_Mid.Bind(_Mid);
  m_End.Bind(_End);
  MeasureRestPose();
}

void LimbIK::MeasureRestPose() {
  Transform *root = m_Root.Get(), *mid = m_Mid.Get(), *end = m_End.Get();
  if (!root || !mid || !end) return;
  m_UpperLength = Vec::Distance(root->Position(), mid->Position());
  m_LowerLength = Vec::Distance(mid->Position(), end->Position());
}

void LimbIK::LateUpdate() { Solve(); }

namespace {

// Turns _Bone about its own joint by the world-space _Turn. The joints below
// it follow: through the hierarchy, or carried by hand when they are not
// descendants of a bone that already moved.
void TurnBone(Transform& _Bone, const Quaternion& _Turn, std::array<Transform*, 2> _Below) {
  const Vector3 pivot = _Bone.Position();
  std::array<Vector3, 2> positions{};
  std::array<Quaternion, 2> rotations{};
  for (size_t i = 0; i < _Below.size(); ++i)
    if (_Below[i]) {
      positions[i] = _Below[i]->Position();
      rotations[i] = _Below[i]->Rotation();
    }
  _Bone.SetRotation(_Turn * _Bone.Rotation());
  std::array<const Transform*, 3> moved{&_Bone, nullptr, nullptr};
  for (size_t i = 0; i < _Below.size(); ++i) {
    Transform* joint = _Below[i];
    if (!joint) continue;
    bool follows =
        std::any_of(moved.begin(), moved.end(), [&](const Transform* _M) { return _M && joint->IsChildOf(_M); });
    if (!follows) joint->SetPositionAndRotation(pivot + _Turn * (positions[i] - pivot), _Turn * rotations[i]);
    moved[i + 1] = joint;
  }
}

}  // namespace

void LimbIK::Solve() {
  Transform *root = m_Root.Get(), *mid = m_Mid.Get(), *end = m_End.Get(), *target = m_Target.Get();
  if (!root || !mid || !end || !target || m_Weight <= 0.0f) return;

  const Vector3 rootPos = root->Position(), midPos = mid->Position();
  // Without a pole the current mid joint is the pole: the limb keeps its bend.
  const Vector3 pole = m_Pole.Get() ? m_Pole.Get()->Position() : midPos;
  TwoBoneSolution goal =
      SolveTwoBone(rootPos, m_UpperLength, m_LowerLength, target->Position(), pole, midPos - rootPos);

  Quaternion upperTurn = TurnBetween(midPos - rootPos, goal.mid - rootPos);
  TurnBone(*root, Rot::Slerp(Rot::Identity, upperTurn, m_Weight), {mid, end});

  Vector3 lowerNow = end->Position() - mid->Position();
  Quaternion lowerTurn = TurnBetween(lowerNow, goal.end - goal.mid);
  TurnBone(*mid, Rot::Slerp(Rot::Identity, lowerTurn, m_Weight), {end, nullptr});

  if (m_MatchTargetRotation) end->SetRotation(Rot::Slerp(end->Rotation(), target->Rotation(), m_Weight));
}

}  // namespace engine
