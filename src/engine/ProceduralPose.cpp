/*
 * Lays authored bone offsets and rotations over a rest pose captured once in Awake, driven by
 * which state the animator is in. Awake builds lookup tables parallel to the authored poses, and
 * the state event then only moves two pose indices. Each LateUpdate evaluates the current pose,
 * and during a transition the previous one too, into per-bone deltas, blends them and writes rest
 * plus delta to the transforms. The tables are indexed by position, so the poses and their bone
 * lists must not change size after Awake.
 */
#include "engine/ProceduralPose.h"

#include <cmath>

#include "engine/Animator.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Transform.h"

namespace engine {

STRADDLE_COMPONENT(ProceduralPose);

namespace {

// Whether v + z, for z either zero (+0 or -0), is v bit for bit: v finite
// and without a -0 (-0 + +0 is +0).
bool KeepsAddedZero(const Vector3& v) {
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(v[i]) || (v[i] == 0.0f && std::signbit(v[i]))) return false;
  return true;
}

bool IsZero(const Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

}  // namespace

void BonePose::Describe(Fields& f) {
  f.Required("bone", bone);
  f.Field("rotation", rotation);
  f.Field("offset", offset);
  f.Field("swing", swing);
  f.Field("swingOffset", swingOffset);
  f.Field("cycles", cycles);
  f.Field("phase", phase);
  // Awake reads the bone's local pose through this pointer without a check, so a null one is
  // reported here.
  if (!bone) f.Fail(f.Where("bone"), "must name a bone");
}

void StatePose::Describe(Fields& f) {
  f.Required("state", state);
  f.Field("bones", bones);
}

void ProceduralPose::Describe(Fields& f) {
  f.Required("m_Animator", m_Animator);
  f.Field("m_Poses", m_Poses);
  // PoseIndex returns the first match, so a second pose for the same state could never be picked.
  for (size_t i = 0; i < m_Poses.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (m_Poses[i].state == m_Poses[j].state)
        f.Fail(f.Where("m_Poses[" + std::to_string(i) + "].state"), "a second pose for '" + m_Poses[i].state + "'");
}

void ProceduralPose::Awake() {
  m_Rest.clear();
  m_RestOf.assign(m_Poses.size(), {});
  m_StillOf.assign(m_Poses.size(), {});
  for (size_t p = 0; p < m_Poses.size(); ++p) {
    for (const BonePose& bone : m_Poses[p].bones) {
      // A finite wave times a zero swing is a zero, which leaves a finite
      // value without a -0 as it is.
      Still still;
      still.still = IsZero(bone.swing) && IsZero(bone.swingOffset) && KeepsAddedZero(bone.rotation) &&
                    KeepsAddedZero(bone.offset);
      // Left at the identity for a swinging bone, where Evaluate does not read it.
      if (still.still) still.delta = {Rot::Euler(bone.rotation), bone.offset};
      m_StillOf[p].push_back(still);
      // A bone used by several poses gets one rest entry. If one pose moves chest and arm and the
      // next arm and leg, m_Rest holds chest, arm, leg and m_RestOf is {0, 1} and {1, 2}.
      int index = RestIndex(bone.bone);
      if (index < 0) {
        index = static_cast<int>(m_Rest.size());
        m_Rest.push_back({bone.bone, bone.bone->LocalPosition(), bone.bone->LocalRotation()});
      }
      m_RestOf[p].push_back(index);
    }
  }
  // Evaluate writes into these by rest index and never resizes them, so they need one entry per
  // rest bone.
  m_Current.assign(m_Rest.size(), Delta{});
  m_Previous.assign(m_Rest.size(), Delta{});
  if (m_Animator) m_Animator->onStateEntered.Add(this, [this](const std::string& state) { OnStateEntered(state); });
}

// The animator may have entered its default state before this woke.
void ProceduralPose::Start() {
  if (m_Animator && m_CurrentPose < 0) m_CurrentPose = PoseIndex(m_Animator->CurrentStateName());
}

void ProceduralPose::OnDestroy() {
  // The listener captures this, so it must go before the component does.
  if (m_Animator) m_Animator->onStateEntered.Remove(this);
}

void ProceduralPose::OnStateEntered(const std::string& state) {
  // The old index has to be saved before the next line overwrites it, or the fade would have
  // nothing to fade from.
  m_PreviousPose = m_CurrentPose;
  m_CurrentPose = PoseIndex(state);
}

void ProceduralPose::LateUpdate() { Apply(); }

void ProceduralPose::Apply() {
  if (!m_Animator || m_Rest.empty()) return;
  Evaluate(m_CurrentPose, m_Animator->NormalizedTime(), m_Current);
  // Outside a transition the weight is 1, which skips the previous pose and leaves m_Previous
  // stale but unread.
  const float weight = m_Animator->IsInTransition() ? m_Animator->BlendWeight() : 1.0f;
  if (weight < 1.0f) Evaluate(m_PreviousPose, m_Animator->PreviousNormalizedTime(), m_Previous);
  for (size_t i = 0; i < m_Rest.size(); ++i) {
    Delta d = m_Current[i];
    if (weight < 1.0f) {
      d.rotation = Rot::Slerp(m_Previous[i].rotation, d.rotation, weight);
      // With a previous offset of 0.4, a new one of 0 and a weight of 0.25, the result is 0.3.
      d.offset = Vec::Lerp(m_Previous[i].offset, d.offset, weight);
    }
    const Rest& rest = m_Rest[i];
    rest.bone->SetLocalPosition(rest.position + d.offset);
    rest.bone->SetLocalRotation(rest.rotation * d.rotation);
  }
}

void ProceduralPose::Evaluate(int poseIn, float time, std::vector<Delta>& out) const {
  // Bones this pose does not mention must come out as the identity, or they would keep the delta
  // of the pose evaluated before. A negative index stops right after this, which gives the plain
  // rest pose.
  for (Delta& d : out) d = Delta{};
  if (poseIn < 0) return;
  const StatePose& pose = m_Poses[static_cast<size_t>(poseIn)];
  const std::vector<int>& restOf = m_RestOf[static_cast<size_t>(poseIn)];
  const std::vector<Still>& stillOf = m_StillOf[static_cast<size_t>(poseIn)];
  for (size_t b = 0; b < pose.bones.size(); ++b) {
    const BonePose& bone = pose.bones[b];
    // With cycles 0.5 and phase 0, time 0.5 gives a quarter turn and a wave of 1, the full swing;
    // time 1 gives half a turn and a wave back near 0.
    const float angle = Mathf::PI * 2.0f * (bone.cycles * time + bone.phase);
    Delta& d = out[static_cast<size_t>(restOf[b])];
    // The sine of an infinite or NaN angle is NaN, and NaN times a zero swing is still NaN, so the
    // stored delta only stands in for finite angles.
    if (stillOf[b].still && std::isfinite(angle)) {
      d = stillOf[b].delta;
      continue;
    }
    const float wave = std::sin(angle);
    d.rotation = Rot::Euler(bone.rotation + bone.swing * wave);
    d.offset = bone.offset + bone.swingOffset * wave;
  }
}

const StatePose* ProceduralPose::FindPose(const std::string& state) const {
  const int index = PoseIndex(state);
  return index < 0 ? nullptr : &m_Poses[static_cast<size_t>(index)];
}

int ProceduralPose::PoseIndex(const std::string& state) const {
  for (size_t i = 0; i < m_Poses.size(); ++i)
    if (m_Poses[i].state == state) return static_cast<int>(i);
  return -1;
}

int ProceduralPose::RestIndex(const Transform* bone) const {
  for (size_t i = 0; i < m_Rest.size(); ++i)
    if (m_Rest[i].bone == bone) return static_cast<int>(i);
  return -1;
}

}  // namespace engine
