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

// Some unit vector at right angles to the unit vector axis.
Vector3 AnyPerpendicular(const Vector3& axis) {
  return glm::normalize(glm::cross(axis, std::fabs(axis.y) < 0.9f ? Vec::Up : Vec::Right));
}

// The unit direction of v across the unit vector axis; zero when v lies
// (nearly) along it.
Vector3 Across(const Vector3& v, const Vector3& axis) {
  Vector3 across = v - axis * glm::dot(v, axis);
  float length = glm::length(across);
  return length > 1e-4f * std::max(1.0f, glm::length(v)) ? across / length : Vec::Zero;
}

// The shortest turn from fromIn to toIn; none when either is (nearly) zero.
Quaternion TurnBetween(const Vector3& fromIn, const Vector3& toIn) {
  float from = glm::length(fromIn), to = glm::length(toIn);
  if (from < c_Tiny || to < c_Tiny) return Rot::Identity;
  return glm::rotation(fromIn / from, toIn / to);
}

}  // namespace

// --- The solution -------------------------------------------------------------

TwoBoneSolution LimbIK::SolveTwoBone(const Vector3& root, const Vector3& mid, const Vector3& end, const Vector3& target,
                                     const Vector3& pole) {
  return SolveTwoBone(root, Vec::Distance(root, mid), Vec::Distance(mid, end), target, pole, mid - root);
}

TwoBoneSolution LimbIK::SolveTwoBone(const Vector3& root, float upperLength, float lowerLength, const Vector3& target,
                                     const Vector3& pole, const Vector3& bendHint) {
  const float upper = std::max(upperLength, 0.0f);
  const float lower = std::max(lowerLength, 0.0f);
  Vector3 toTarget = target - root;
  float distance = glm::length(toTarget);
  // A target on the root gives no direction: hang the limb down.
  Vector3 along = distance > c_Tiny ? toTarget / distance : Vec::Down;
  float reach = Mathf::Clamp(distance, std::fabs(upper - lower), upper + lower);

  Vector3 bend = Across(pole - root, along);
  if (bend == Vec::Zero) bend = Across(bendHint, along);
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

  return {root + along * down + bend * across, root + along * reach};
}

// --- The component ------------------------------------------------------------

void LimbIK::Link::Bind(Transform* transformIn) {
  transform = transformIn;
  object = transformIn ? &transformIn->GetGameObject() : nullptr;
}

void LimbIK::Describe(Fields& f) {
  f.Field("m_Root", m_Root.transform);
  f.Field("m_Mid", m_Mid.transform);
  f.Field("m_End", m_End.transform);
  f.Field("m_Target", m_Target.transform);
  f.Field("m_Pole", m_Pole.transform);
  f.Field("m_Weight", m_Weight);
  f.Field("m_MatchTargetRotation", m_MatchTargetRotation);
  if (m_Weight < 0.0f || m_Weight > 1.0f) f.Fail(f.Where("m_Weight"), "expected a weight from 0 to 1");
}

void LimbIK::Awake() {
  for (Link* link : {&m_Root, &m_Mid, &m_End, &m_Target, &m_Pole}) link->Bind(link->transform);
  MeasureRestPose();
}

void LimbIK::SetBones(Transform* root, Transform* mid, Transform* end) {
  m_Root.Bind(root);
  m_Mid.Bind(mid);
  m_End.Bind(end);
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

// Turns bone about its own joint by the world-space turn. The joints below
// it follow: through the hierarchy, or carried by hand when they are not
// descendants of a bone that already moved.
void TurnBone(Transform& bone, const Quaternion& turn, std::array<Transform*, 2> below) {
  const Vector3 pivot = bone.Position();
  std::array<Vector3, 2> positions{};
  std::array<Quaternion, 2> rotations{};
  for (size_t i = 0; i < below.size(); ++i)
    if (below[i]) {
      positions[i] = below[i]->Position();
      rotations[i] = below[i]->Rotation();
    }
  bone.SetRotation(turn * bone.Rotation());
  std::array<const Transform*, 3> moved{&bone, nullptr, nullptr};
  for (size_t i = 0; i < below.size(); ++i) {
    Transform* joint = below[i];
    if (!joint) continue;
    bool follows =
        std::any_of(moved.begin(), moved.end(), [&](const Transform* m) { return m && joint->IsChildOf(m); });
    if (!follows) joint->SetPositionAndRotation(pivot + turn * (positions[i] - pivot), turn * rotations[i]);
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
