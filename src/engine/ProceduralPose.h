#pragma once
// ProceduralPose: an animator's states shown as authored bone poses instead
// of clips. A pose moves some bones away from their rest pose: per bone a
// rotation (Euler degrees) and a position offset (the bone's local space),
// plus a swing, a sine of the same shape played `cycles` times per play-
// through of the state (half a cycle on a one-shot state is one bump).
//
//   the state       onStateEntered picks the pose of the state entered; the
//                   state that was playing stays as the previous pose
//   the cross-fade  the previous pose weighs 1 - BlendWeight, the new one
//                   BlendWeight; a state without a pose is the rest pose
//   the frame       LateUpdate writes every posed bone, rest pose first, so
//                   nothing accumulates. The limb IK components below this
//                   object come later in creation order: they solve after it
//                   and keep the feet and hands on their targets.
//
// Authored:
//   "m_Animator": "",
//   "m_Poses": [{"state": "Balance", "bones": [
//       {"bone": "Body/Hips/Spine/Chest", "rotation": [0, 0, 4],
//        "offset": [0, 0, 0], "swing": [0, 0, 6], "cycles": 1, "phase": 0}]}]
// Bones rest where they are at Awake.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Animator;
class Fields;

struct BonePose {
  Transform* bone = nullptr;
  Vector3 rotation{0.0f};     // degrees, on top of the rest rotation
  Vector3 offset{0.0f};       // local units, on top of the rest position
  Vector3 swing{0.0f};        // degrees, the sine's amplitude per axis
  Vector3 swingOffset{0.0f};  // local units, the sine's amplitude per axis
  float cycles = 1.0f;        // sines per play-through of the state
  float phase = 0.0f;         // in cycles

  void Describe(Fields& f);
};

struct StatePose {
  std::string state;
  std::vector<BonePose> bones;

  void Describe(Fields& f);
};

class ProceduralPose : public Component {
public:
  void Describe(Fields& f) override;
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // The pose of state, nullptr when it has none.
  const StatePose* FindPose(const std::string& state) const;
  // Writes the pose for the animator's present state and fade now, as
  // LateUpdate does it.
  void Apply();

private:
  struct Rest {
    Transform* bone = nullptr;
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  struct Delta {
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 offset{0.0f};
  };
  // A bone pose without a swing gives the same delta at every finite point
  // of its sine, worked out once at Awake.
  struct Still {
    bool still = false;
    Delta delta;
  };

  void OnStateEntered(const std::string& state);
  int PoseIndex(const std::string& state) const;
  int RestIndex(const Transform* bone) const;
  // Fills out (one per rest bone) with pose pose at normalised time time.
  void Evaluate(int pose, float time, std::vector<Delta>& out) const;

  Animator* m_Animator = nullptr;
  std::vector<StatePose> m_Poses;

  std::vector<Rest> m_Rest;                   // every bone any pose moves
  std::vector<std::vector<int>> m_RestOf;     // per pose, per bone: its index in m_Rest
  std::vector<std::vector<Still>> m_StillOf;  // per pose, per bone
  std::vector<Delta> m_Current;               // this frame's, sized once
  std::vector<Delta> m_Previous;
  int m_CurrentPose = -1;
  int m_PreviousPose = -1;
};

}  // namespace engine
