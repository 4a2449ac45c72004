#pragma once
// LimbIK: two-bone inverse kinematics, placing a foot (or hand) on a target.
//
//   SolveTwoBone(root, mid, end, target, pole)   the pure solution: where the
//                                                mid and end joints go
//   LimbIK component                             rotates a bone chain to it in
//                                                LateUpdate, after animation and
//                                                the game's per-frame steps
//
// The solution keeps both bone lengths, lays the limb in the plane of root,
// target and pole with the mid joint on the pole's side, and stretches an
// unreachable target's limb straight toward it (a target too close folds the
// limb as far as the lengths allow). Degenerate inputs (target on the root,
// pole on the line, zero-length bones) give finite positions: the bend falls
// back to the current mid joint's side, then to any side.
//
// Authored:
//   "m_Root": "Hips/Thigh_L", "m_Mid": "Hips/Thigh_L/Shin_L",
//   "m_End": "Hips/Thigh_L/Shin_L/Foot_L", "m_Target": "FootTarget_L",
//   "m_Pole": "KneePole_L", "m_Weight": 1.0, "m_MatchTargetRotation": false
// The bones should form a chain (mid below root, end below mid); a bone that
// is not below the previous one is carried along as if it were. Bone lengths
// are measured at Awake (or SetBones) from the rest pose. Without a pole the
// limb keeps bending the way it bends now. Disabling the component stops it.

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Fields;

struct TwoBoneSolution {
  Vector3 mid{0.0f};
  Vector3 end{0.0f};
};

class LimbIK : public Component {
public:
  // Bone lengths from the given joints.
  static TwoBoneSolution SolveTwoBone(const Vector3& root, const Vector3& mid, const Vector3& end,
                                      const Vector3& target, const Vector3& pole);
  // With given lengths; bendHint is the side to bend to when the pole gives none.
  static TwoBoneSolution SolveTwoBone(const Vector3& root, float upperLength, float lowerLength, const Vector3& target,
                                      const Vector3& pole, const Vector3& bendHint);

  void Describe(Fields& f) override;
  void Awake() override;
  void LateUpdate() override;

  // Binds the chain and measures its rest lengths.
  void SetBones(Transform* root, Transform* mid, Transform* end);
  void SetTarget(Transform* target) { m_Target.Bind(target); }
  void SetPole(Transform* pole) { m_Pole.Bind(pole); }
  float Weight() const { return m_Weight; }
  void SetWeight(float weight) { m_Weight = Mathf::Clamp01(weight); }
  bool MatchesTargetRotation() const { return m_MatchTargetRotation; }
  void SetMatchTargetRotation(bool match) { m_MatchTargetRotation = match; }

  float UpperLength() const { return m_UpperLength; }
  float LowerLength() const { return m_LowerLength; }

  // One solve now, as LateUpdate does it.
  void Solve();

private:
  // A transform and its object's liveness: a destroyed bone or target reads
  // as absent instead of dangling.
  struct Link {
    Transform* transform = nullptr;
    Ref<GameObject> object;
    void Bind(Transform* transform);
    Transform* Get() const { return object ? transform : nullptr; }
  };

  void MeasureRestPose();

  Link m_Root, m_Mid, m_End, m_Target, m_Pole;
  float m_Weight = 1.0f;
  bool m_MatchTargetRotation = false;

  float m_UpperLength = 0.0f;
  float m_LowerLength = 0.0f;
};

}  // namespace engine
