/*
 * Poses bones in code from the animator's current state, adding a fixed offset and a sine swing to
 * each bone's rest pose. Awake records the rest pose of every bone used and subscribes to state
 * changes, which select the current and previous pose. LateUpdate evaluates the current one,
 * blends from the previous during a transition, and writes the result to the bones.
 */
#include "engine/ProceduralPose.h"

#include <cmath>

#include "engine/Animator.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Transform.h"

namespace engine {

STRADDLE_COMPONENT(ProceduralPose);

void BonePose::Describe(Fields& _F) {
  _F.Required("bone", bone);
  _F.Field("rotation", rotation);
  _F.Field("offset", offset);
  _F.Field("swing", swing);
  _F.Field("swingOffset", swingOffset);
  _F.Field("cycles", cycles);
  _F.Field("phase", phase);
  // Awake reads the bone's transform unchecked, so an entry without one must fail here.
  if (!bone) _F.Fail(_F.Where("bone"), "must name a bone");
}

void StatePose::Describe(Fields& _F) {
  _F.Required("state", state);
  _F.Field("bones", bones);
}

// PoseIndex returns the first match, so a second pose for a state could never play; the later
// entry is the one reported.
void ProceduralPose::Describe(Fields& _F) {
  _F.Required("m_Animator", m_Animator);
  _F.Field("m_Poses", m_Poses);
  for (size_t i = 0; i < m_Poses.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (m_Poses[i].state == m_Poses[j].state)
        _F.Fail(_F.Where("m_Poses[" + std::to_string(i) + "].state"), "a second pose for '" + m_Poses[i].state + "'");
}

// Each distinct bone gets one rest entry, however many poses share it. Poses {arm, leg} and {leg,
// head} give rests arm, leg, head and m_RestOf {0, 1}, {1, 2}. This must run before Apply first
// writes, or the rest would include a pose.
void ProceduralPose::Awake() {
  m_Rest.clear();
  m_RestOf.assign(m_Poses.size(), {});
  for (size_t p = 0; p < m_Poses.size(); ++p) {
    for (const BonePose& bone : m_Poses[p].bones) {
      int index = RestIndex(bone.bone);
      if (index < 0) {
        index = static_cast<int>(m_Rest.size());
        m_Rest.push_back({bone.bone, bone.bone->LocalPosition(), bone.bone->LocalRotation()});
      }
      m_RestOf[p].push_back(index);
    }
  }
  m_Current.assign(m_Rest.size(), Delta{});
  m_Previous.assign(m_Rest.size(), Delta{});
  if (m_Animator) m_Animator->onStateEntered.Add(this, [this](const std::string& _State) { OnStateEntered(_State); });
}

// The animator may have entered its default state before this woke.
void ProceduralPose::Start() {
  if (m_Animator && m_CurrentPose < 0) m_CurrentPose = PoseIndex(m_Animator->CurrentStateName());
}

void ProceduralPose::OnDestroy() {
  if (m_Animator) m_Animator->onStateEntered.Remove(this);
}

void ProceduralPose::OnStateEntered(const std::string& _State) {
  m_PreviousPose = m_CurrentPose;
  m_CurrentPose = PoseIndex(_State);
}

void ProceduralPose::LateUpdate() { Apply(); }

// Writes rest plus delta rather than adding to the bone's present value, so nothing builds up
// between frames. Bones absent from the current pose return to rest.
void ProceduralPose::Apply() {
  if (!m_Animator || m_Rest.empty()) return;
  Evaluate(m_CurrentPose, m_Animator->NormalizedTime(), m_Current);
  const float weight = m_Animator->IsInTransition() ? m_Animator->BlendWeight() : 1.0f;
  // At full weight m_Previous is left stale, which is fine because the loop then does not read it.
  if (weight < 1.0f) Evaluate(m_PreviousPose, m_Animator->PreviousNormalizedTime(), m_Previous);
  for (size_t i = 0; i < m_Rest.size(); ++i) {
    Delta d = m_Current[i];
    if (weight < 1.0f) {
      d.rotation = Rot::Slerp(m_Previous[i].rotation, d.rotation, weight);
      d.offset = Vec::Lerp(m_Previous[i].offset, d.offset, weight);
    }
    const Rest& rest = m_Rest[i];
    rest.bone->SetLocalPosition(rest.position + d.offset);
    rest.bone->SetLocalRotation(rest.rotation * d.rotation);
  }
}

// Clears every delta first; a negative pose therefore means rest for all bones.
void ProceduralPose::Evaluate(int _Pose, float _Time, std::vector<Delta>& _Out) const {
  for (Delta& d : _Out) d = Delta{};
  if (_Pose < 0) return;
  const StatePose& pose = m_Poses[static_cast<size_t>(_Pose)];
  const std::vector<int>& restOf = m_RestOf[static_cast<size_t>(_Pose)];
  for (size_t b = 0; b < pose.bones.size(); ++b) {
    const BonePose& bone = pose.bones[b];
    // With cycles 2 and phase 0, time 0.125 gives sin(PI / 2) = 1, so rotation 10 and swing 30
    // make 40. Whole cycles join smoothly when time wraps from 1 to 0.
    const float wave = std::sin(Mathf::PI * 2.0f * (bone.cycles * _Time + bone.phase));
    Delta& d = _Out[static_cast<size_t>(restOf[b])];
    d.rotation = Rot::Euler(bone.rotation + bone.swing * wave);
    d.offset = bone.offset + bone.swingOffset * wave;
  }
}

const StatePose* ProceduralPose::FindPose(const std::string& _State) const {
  const int index = PoseIndex(_State);
  return index < 0 ? nullptr : &m_Poses[static_cast<size_t>(index)];
}

int ProceduralPose::PoseIndex(const std::string& _State) const {
  for (size_t i = 0; i < m_Poses.size(); ++i)
    if (m_Poses[i].state == _State) return static_cast<int>(i);
  return -1;
}

int ProceduralPose::RestIndex(const Transform* _Bone) const {
  for (size_t i = 0; i < m_Rest.size(); ++i)
    if (m_Rest[i].bone == _Bone) return static_cast<int>(i);
  return -1;
}

}  // namespace engine
