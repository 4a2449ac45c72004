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

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class BroadPhase;
class Collider;
class GameObject;
class RagdollJoint;
class Rigidbody;

class BodySolver {
public:
  // Which registered body each object carries: a collider belongs to the
  // nearest of them on its object or its parents (Collider::AttachedRigidbody
  // without a component search per collider). A sorted table rather than a
  // hash map: refilled every step, it keeps its storage and allocates nothing.
  class Owners {
  public:
    // The body registered first on object, or nullptr.
    Rigidbody* Find(const GameObject* object) const;
    bool Empty() const { return m_Entries.empty(); }
    void Reserve(size_t bodies) { m_Entries.reserve(bodies); }

  private:
    friend class BodySolver;
    struct Entry {
      const GameObject* object;
      Rigidbody* body;
      size_t order;  // registration order: the first body on an object wins
    };
    std::vector<Entry> m_Entries;
  };
  static void FindOwners(const std::vector<Rigidbody*>& bodies, Owners& owners);
  static Rigidbody* OwnerOf(const Collider& collider, const Owners& owners);

  static constexpr float c_MaxSubStep = 1.0f / 60.0f;
  static constexpr int c_MaxSubSteps = 64;
  static constexpr int c_Iterations = 4;
  static constexpr float c_Friction = 0.6f;
  static constexpr float c_MaxSpeed = 100.0f;

  BodySolver();
  ~BodySolver();
  BodySolver(const BodySolver&) = delete;
  BodySolver& operator=(const BodySolver&) = delete;

  // Room each body's contact lists get when its working state is made.
  static constexpr size_t c_ReservedSpheres = 64;  // a box body's most
  static constexpr size_t c_ReservedNearby = 32;   // statics within a sub-step's reach

  // The registered colliders as the scene keeps them between steps.
  struct Colliders {
    const std::vector<Collider*>& list;     // in registration order
    const std::vector<Rigidbody*>& owners;  // OwnerOf each of them
    uint64_t version;                       // moves on whenever the list or an owner changes
    BroadPhase& near;                       // up to date with where the list now is
  };

  // The solver keeps its working lists from one step to the next: once they
  // have grown to the scene's bodies and contacts, a step allocates nothing.
  // Reserve sizes them ahead, when bodies, joints and colliders are added
  // rather than at the first step that meets them (a ragdoll's first fall).
  void Reserve(size_t bodies, size_t joints, size_t colliders);
  void Step(const std::vector<Rigidbody*>& bodies, const std::vector<RagdollJoint*>& joints, const Colliders& colliders,
            float deltaTime);

private:
  struct Scratch;
  std::unique_ptr<Scratch> m_Scratch;
};

}  // namespace engine
