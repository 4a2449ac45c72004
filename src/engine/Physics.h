#pragma once
// Physics: named layers, scene queries, and the per-world physics scene.
//
//   LayerMask      the 32 layer names and the masks built from them
//   RaycastHit     what a query found
//   Physics        Raycast, RaycastAll, SphereCast, CheckSphere, OverlapSphere
//                  against the colliders of the current world
//   PhysicsScene   the world's registry of colliders, bodies and joints, and
//                  the frame step: bodies move, then trigger contacts are
//                  reported (OnTriggerEnter / OnTriggerExit)
//
// Queries read each collider's pose from its Transform at the moment of the
// query, so an object moved earlier in the frame is found where it now is.
// Triggers are skipped unless a query asks for them. A ray that starts inside
// a collider does not hit that collider; a sphere cast that starts touching
// one reports it at distance 0, at the origin.
//
// Collider shapes are in Collider.h, bodies in Rigidbody.h, ragdoll joints in
// Ragdoll.h; the exact geometry behind every test is in Shape.h.

#include <initializer_list>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/BodySolver.h"
#include "engine/BroadPhase.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Shape.h"
#include "engine/Transform.h"

namespace engine {

class Collider;
class RagdollJoint;
class Rigidbody;
class World;

class LayerMask {
public:
  static constexpr int c_LayerCount = 32;

  // -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // "" for an unnamed or out-of-range layer.
  static const std::string& LayerToName(int layer);
  // The mask of every named layer; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
  static int GetMask(const std::vector<std::string>& names);
  static void SetLayerName(int layer, std::string name);
  // Whether mask includes layer; layers outside 0..31 are in no mask.
  static bool Contains(int mask, int layer) {
    return layer >= 0 && layer < c_LayerCount && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
  }
};

struct RaycastHit {
  Vector3 point{0.0f};
  Vector3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
};

class Physics {
public:
  static constexpr int c_AllLayers = ~0;
  // Every layer but "Ignore Raycast" (2).
  static constexpr int c_DefaultRaycastLayers = ~(1 << 2);
  static constexpr float c_Infinity = std::numeric_limits<float>::infinity();
  static inline const Vector3 c_Gravity{0.0f, -9.81f, 0.0f};

  // The nearest collider along the ray within maxDistance (inclusive).
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = c_Infinity,
                      int layerMask = c_DefaultRaycastLayers, bool hitTriggers = false);
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = c_Infinity,
                      int layerMask = c_DefaultRaycastLayers, bool hitTriggers = false);
  // Every collider along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance = c_Infinity, int layerMask = c_DefaultRaycastLayers,
                                            bool hitTriggers = false);
  // A sphere moved along the ray: the first collider it touches. A zero
  // direction tests the sphere where it stands.
  static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance = c_Infinity, int layerMask = c_DefaultRaycastLayers,
                         bool hitTriggers = false);
  static bool CheckSphere(const Vector3& center, float radius, int layerMask = c_DefaultRaycastLayers,
                          bool hitTriggers = false);
  // In the order the colliders were enabled.
  static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask = c_AllLayers,
                                              bool hitTriggers = false);
};

class PhysicsScene final : private TransformWatcher {
public:
  // Trigger contacts open at once that the contact lists have room for from the start.
  static constexpr size_t c_ReservedContacts = 64;
  static constexpr size_t c_ReservedColliders = 1024;
  static constexpr size_t c_ReservedBodies = 64;

  PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  // The frame loop's physics step: bodies move, trigger contacts are reported.
  // A zero delta (time scale 0) moves nothing; contacts still follow objects
  // that game code moved.
  static void Step(World& world, float deltaTime);

  // The world's scene; nullptr while nothing in it has registered.
  static PhysicsScene* Find(const World& world);
  // Enabled colliders of the world, in the order they were enabled.
  const std::vector<Collider*>& Colliders() const { return m_Colliders; }
  const std::vector<Rigidbody*>& Bodies() const { return m_Bodies; }
  const std::vector<RagdollJoint*>& Joints() const { return m_Joints; }
  // How many trigger contacts are currently open.
  int ContactCount() const { return static_cast<int>(m_Contacts.size()); }
  // The enabled colliders that may lie between zMin and zMax along the run,
  // in the order they were enabled (BroadPhase.h); valid until the next call.
  std::span<Collider* const> CollidersNear(float zMin, float zMax);

  // Called by the components from OnEnable / OnDisable. Removing a collider
  // closes its open contacts at once (both sides get OnTriggerExit), while
  // the collider is still alive.
  static void Register(Collider& collider);
  static void Unregister(Collider& collider);
  static void Register(Rigidbody& body);
  static void Unregister(Rigidbody& body);
  static void Register(RagdollJoint& joint);
  static void Unregister(RagdollJoint& joint);

private:
  struct Contact {
    Ref<Collider> first;
    Ref<Collider> second;
    Collider* firstRaw;
    Collider* secondRaw;
  };

  static std::shared_ptr<PhysicsScene> Acquire(World& world);
  static void ReleaseIfEmpty(World& world);
  bool IsEmpty() const { return m_Colliders.empty() && m_Bodies.empty() && m_Joints.empty(); }

  // One live collider as a full contact pass sees it this step.
  struct ContactEntry {
    Collider* collider;
    const Shape* shape;
    Aabb bounds;
    uint32_t index;  // in m_Colliders
    bool trigger;
  };
  // Two indices in m_Colliders, the lower in the high half: pairs sort as
  // (lower, higher).
  using ColliderPair = uint64_t;
  static ColliderPair PairOf(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
  }
  static uint32_t Lower(ColliderPair p) { return static_cast<uint32_t>(p >> 32); }
  static uint32_t Higher(ColliderPair p) { return static_cast<uint32_t>(p); }
  // A collider as the pass that carries pairs over sees it.
  struct NearEntry {
    uint32_t index;  // in m_Colliders
    const Aabb* bounds;
    bool trigger;
  };

  void ReserveWorkingLists();
  // The colliders' transforms tell the scene when they change.
  void OnChainChanged(const Transform& transform) override;
  void ForgetMoved();
  void UpdateBroadPhase();
  void RefreshOwners();
  void MoveBodies(float deltaTime);
  void UpdateContacts();
  void FindAllTouching();
  bool FindMoved();
  void FindTouchingMoved();
  bool Touches(const NearEntry& a, const NearEntry& b) const;
  void Deliver(std::span<const Contact> contacts, bool enter);
  bool HasContact(const Collider* a, const Collider* b) const;
  bool IsRegistered(const Collider* collider) const;

  std::vector<Collider*> m_Colliders;
  std::vector<Rigidbody*> m_Bodies;
  std::vector<RagdollJoint*> m_Joints;
  uint64_t m_Registrations = 0;  // moves on with every collider or body that comes or goes
  std::vector<Contact> m_Contacts;
  BroadPhase m_BroadPhase{c_ReservedColliders};
  std::vector<uint32_t> m_Candidates;
  std::vector<Collider*> m_Near;

  // The step's working lists, kept from frame to frame so that a step
  // allocates nothing once they have grown. Only Step uses them, and it is
  // never re-entered from the callbacks it delivers.
  BodySolver m_Solver;
  std::vector<Rigidbody*> m_StepBodies;
  std::vector<RagdollJoint*> m_StepJoints;
  std::vector<ContactEntry> m_Entries;
  std::vector<size_t> m_SweepOrder;
  std::vector<ColliderPair> m_Touching;
  std::vector<ColliderPair> m_OpenPairs;  // the open contacts' pairs, sorted
  std::vector<ColliderPair> m_TouchingBefore;
  std::vector<ColliderPair> m_FoundPairs;
  std::vector<Contact> m_Exits;
  std::vector<Contact> m_Enters;

  // Each registered collider's body (BodySolver::OwnerOf), kept while the
  // registrations and the hierarchy stand still.
  BodySolver::Owners m_Owners;
  std::vector<Rigidbody*> m_OwnerOf;
  std::vector<const Transform*> m_ColliderTransforms;  // each collider's, worked out with the owners
  uint64_t m_OwnersRegistrations = 0;
  uint64_t m_OwnersHierarchy = 0;
  bool m_OwnersValid = false;
  uint64_t m_OwnersBuilt = 0;  // counts the times they were worked out

  // The colliders whose transforms changed, as the transforms tell: one list
  // for the broad phase and one for the contact pass, each taken in (and
  // emptied) by its own, with a flag per collider so that each is listed
  // once. A registration empties both: the indices move, and both start
  // afresh with every collider.
  std::vector<uint32_t> m_BroadPhaseMoved;
  std::vector<uint8_t> m_BroadPhaseMovedFlag;
  std::vector<uint32_t> m_ContactMoved;
  std::vector<uint8_t> m_Moved;  // the contact pass's flags

  // What the contact pass keeps for the next one: while no collider comes,
  // goes, changes size or flag, and every one is alive and finite, only the
  // pairs of colliders whose transforms changed are tested again.
  bool m_ContactsCarryOver = false;
  uint64_t m_ContactEdits = 0;   // Collider::Edits() when the last pass read the colliders
  uint64_t m_ContactOwners = 0;  // m_OwnersBuilt then
  std::vector<NearEntry> m_MovedList;
  std::vector<NearEntry> m_NearAll;
  std::vector<NearEntry> m_NearTriggers;
  // The sweep order of the full pass follows on from the last one's. After
  // passes that carried over it is the order of m_SweptMinZ (the lower
  // bounds the pairs were last found with), worked out when next needed.
  std::vector<float> m_SweptMinZ;
  bool m_SweepOrderStale = false;
};

}  // namespace engine
