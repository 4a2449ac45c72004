#pragma once
// BodySolver: one physics step of the dynamic bodies (PhysicsScene's part).
//
// Position-based: each sub-step predicts positions from velocities, then
// solves joints and contacts a few times over, and takes the velocity from
// how far each body really moved. That keeps resting contacts still and
// joints stiff without ever adding energy, whatever the frame length.
//
//   sub-steps   at most 1/60 s, more when a body would move further than a
//               fraction of its smallest contact sphere (no tunnelling at
//               1/10 s frames), never more than c_MaxSubSteps
//   contacts    each contact sphere against every static or kinematic
//               non-trigger collider near it, with Coulomb friction
//   safety      speeds are capped and a non-finite state is put back to
//               where the sub-step began, at rest

#include <unordered_map>
#include <vector>

namespace engine {

class Collider;
class GameObject;
class RagdollJoint;
class Rigidbody;

class BodySolver {
public:
  // Which registered body each object carries: a collider belongs to the
  // nearest of them on its object or its parents (Collider::AttachedRigidbody
  // without a component search per collider).
  using Owners = std::unordered_map<const GameObject*, Rigidbody*>;
  static Owners FindOwners(const std::vector<Rigidbody*>& _Bodies);
  static Rigidbody* OwnerOf(const Collider& _Collider, const Owners& _Owners);

  static constexpr float c_MaxSubStep = 1.0f / 60.0f;
  static constexpr int c_MaxSubSteps = 64;
  static constexpr int c_Iterations = 4;
  static constexpr float c_Friction = 0.6f;
  static constexpr float c_MaxSpeed = 100.0f;

  static void Step(const std::vector<Rigidbody*>& _Bodies, const std::vector<RagdollJoint*>& _Joints,
                   const std::vector<Collider*>& _Colliders, const Owners& _Owners, float _DeltaTime);
};

}  // namespace engine
