#include "engine/Physics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <unordered_map>

#include "engine/BodySolver.h"
#include "engine/Collider.h"
#include "engine/Ragdoll.h"
#include "engine/Rigidbody.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace engine {

// --- Layers -------------------------------------------------------------------------

namespace {

// Built on first use and changed in place by SetLayerName. Slots not named here hold "", which the
// lookups treat as unnamed.
std::array<std::string, LayerMask::c_LayerCount>& LayerNames() {
  static std::array<std::string, LayerMask::c_LayerCount> names = [] {
    std::array<std::string, LayerMask::c_LayerCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    n[8] = "Ride";
    n[9] = "Obstacle";
    n[10] = "Currency";
    n[11] = "Player";
    n[12] = "Ragdoll";
    return n;
  }();
  return names;
}

int LayerBit(int layer) { return static_cast<int>(1u << static_cast<unsigned>(layer)); }

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  const auto& names = LayerNames();
  if (name.empty()) return -1;
  for (int i = 0; i < c_LayerCount; ++i)
    if (names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
  static const std::string c_None;
  if (layer < 0 || layer >= c_LayerCount) return c_None;
  return LayerNames()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (std::string_view name : names)
    if (int layer = NameToLayer(name); layer >= 0) mask |= LayerBit(layer);
  return mask;
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
  int mask = 0;
  for (const std::string& name : names)
    if (int layer = NameToLayer(name); layer >= 0) mask |= LayerBit(layer);
  return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer >= 0 && layer < c_LayerCount) LayerNames()[static_cast<size_t>(layer)] = std::move(name);
}

// --- Queries ------------------------------------------------------------------------

namespace {

PhysicsScene* CurrentScene() {
  if (!World::HasCurrent()) return nullptr;
  return PhysicsScene::Find(World::Current());
}

// The touch tolerance and more: the broad phase lists colliders a margin
// beyond their bounds, and queries widen their own range by this much.
float QueryMargin(float a, float b) { return 0.01f + 1e-4f * std::max(std::fabs(a), std::fabs(b)); }

// The colliders a query along z from zFrom to zTo (widened by reach) may meet.
std::span<Collider* const> Near(PhysicsScene& scene, float zFrom, float zTo, float reach) {
  const float low = std::min(zFrom, zTo), high = std::max(zFrom, zTo);
  const float margin = reach + QueryMargin(low, high);
  return scene.CollidersNear(low - margin, high + margin);
}

// Where a ray of that length ends along z; an endless ray parallel to the
// run stays where it starts.
float EndZ(const Vector3& origin, const Vector3& direction, float maxDistance) {
  return direction.z == 0.0f ? origin.z : origin.z + direction.z * maxDistance;
}

bool Accepts(const Collider& collider, int layerMask, bool hitTriggers) {
  return collider.IsAlive() && (hitTriggers || !collider.IsTrigger()) &&
         LayerMask::Contains(layerMask, collider.Layer());
}

// A usable query direction, or nothing for a zero or non-finite one.
std::optional<Vector3> UnitDirection(const Vector3& directionIn) {
  float length = glm::length(directionIn);
  if (!(length > 0.0f) || !std::isfinite(length)) return std::nullopt;
  return directionIn / length;
}

RaycastHit ToHit(const ShapeHit& hitIn, Collider* collider) {
  return RaycastHit{hitIn.point, hitIn.normal, hitIn.distance, collider};
}

// Calls visit(collider, hit) for every accepted collider the ray enters.
template <class Visit>
bool ForEachRayHit(const Vector3& origin, const Vector3& directionIn, float maxDistance, int layerMask,
                   bool hitTriggers, Visit&& visit) {
  PhysicsScene* scene = CurrentScene();
  auto direction = UnitDirection(directionIn);
  if (!scene || !direction || !(maxDistance >= 0.0f)) return false;
  for (Collider* c : Near(*scene, origin.z, EndZ(origin, *direction, maxDistance), 0.0f)) {
    if (!Accepts(*c, layerMask, hitTriggers)) continue;
    const Shape& shape = c->WorldShape();
    if (!shape.MayReach(origin, *direction, maxDistance)) continue;
    if (auto hit = shape.Raycast(origin, *direction, maxDistance)) visit(*c, *hit);
  }
  return true;
}

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& directionIn, RaycastHit& hitIn, float maxDistance,
                      int layerMask, bool hitTriggers) {
  bool found = false;
  ForEachRayHit(origin, directionIn, maxDistance, layerMask, hitTriggers, [&](Collider& c, const ShapeHit& h) {
    if (found && h.distance >= hitIn.distance) return;
    hitIn = ToHit(h, &c);
    found = true;
  });
  return found;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& directionIn, float maxDistance, int layerMask,
                      bool hitTriggers) {
  RaycastHit hit;
  return Raycast(origin, directionIn, hit, maxDistance, layerMask, hitTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& directionIn, float maxDistance,
                                            int layerMask, bool hitTriggers) {
  std::vector<RaycastHit> hits;
  ForEachRayHit(origin, directionIn, maxDistance, layerMask, hitTriggers,
                [&](Collider& c, const ShapeHit& h) { hits.push_back(ToHit(h, &c)); });
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& directionIn, RaycastHit& hitIn,
                         float maxDistance, int layerMask, bool hitTriggers) {
  PhysicsScene* scene = CurrentScene();
  if (!scene || !(radius >= 0.0f) || !(maxDistance >= 0.0f)) return false;
  auto direction = UnitDirection(directionIn);
  bool found = false;
  const float endZ = direction ? EndZ(origin, *direction, maxDistance) : origin.z;
  for (Collider* c : Near(*scene, origin.z, endZ, radius)) {
    if (!Accepts(*c, layerMask, hitTriggers)) continue;
    const Shape& shape = c->WorldShape();
    std::optional<ShapeHit> hit;
    if (direction) {
      if (!shape.MayReach(origin, *direction, maxDistance, radius)) continue;
      hit = shape.SweepSphere(origin, radius, *direction, maxDistance);
    } else if (shape.OverlapsSphere(origin, radius))
      hit = ShapeHit{0.0f, origin, Vec::Zero};
    if (!hit || (found && hit->distance >= hitIn.distance)) continue;
    hitIn = ToHit(*hit, c);
    found = true;
  }
  return found;
}

bool Physics::CheckSphere(const Vector3& center, float radius, int layerMask, bool hitTriggers) {
  PhysicsScene* scene = CurrentScene();
  if (!scene || !(radius >= 0.0f)) return false;
  std::span<Collider* const> near = Near(*scene, center.z, center.z, radius);
  return std::any_of(near.begin(), near.end(), [&](Collider* c) {
    return Accepts(*c, layerMask, hitTriggers) && c->WorldShape().OverlapsSphere(center, radius);
  });
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask, bool hitTriggers) {
  std::vector<Collider*> out;
  PhysicsScene* scene = CurrentScene();
  if (!scene || !(radius >= 0.0f)) return out;
  for (Collider* c : Near(*scene, center.z, center.z, radius))
    if (Accepts(*c, layerMask, hitTriggers) && c->WorldShape().OverlapsSphere(center, radius)) out.push_back(c);
  return out;
}

// --- The scene registry -------------------------------------------------------------

namespace {

// Scenes are shared so that a step or a removal in progress keeps its scene
// alive even if a callback empties it and it leaves the table.
std::unordered_map<const World*, std::shared_ptr<PhysicsScene>>& Scenes() {
  static std::unordered_map<const World*, std::shared_ptr<PhysicsScene>> scenes;
  return scenes;
}

std::shared_ptr<PhysicsScene> Lookup(const World& world) {
  auto it = Scenes().find(&world);
  return it == Scenes().end() ? nullptr : it->second;
}

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T>
void RemoveKeepingOrder(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

// Room for a whole level and the bodies a death adds (a ragdoll), so the
// frame that switches them on does not grow the lists.
PhysicsScene::PhysicsScene() {
  m_Colliders.reserve(c_ReservedColliders);
  m_Candidates.reserve(c_ReservedColliders);
  m_Near.reserve(c_ReservedColliders);
  m_Bodies.reserve(c_ReservedBodies);
  m_Joints.reserve(c_ReservedBodies);
  ReserveWorkingLists();
  m_Contacts.reserve(c_ReservedContacts);
  m_Touching.reserve(c_ReservedContacts);
  m_OpenPairs.reserve(c_ReservedContacts);
  m_TouchingBefore.reserve(c_ReservedContacts);
  m_FoundPairs.reserve(c_ReservedContacts);
  m_Exits.reserve(c_ReservedContacts);
  m_Enters.reserve(c_ReservedContacts);
}

PhysicsScene* PhysicsScene::Find(const World& world) { return Lookup(world).get(); }

std::span<Collider* const> PhysicsScene::CollidersNear(float zMin, float zMax) {
  UpdateBroadPhase();
  m_BroadPhase.Candidates(zMin, zMax, m_Candidates);
  m_Near.clear();
  for (uint32_t i : m_Candidates) m_Near.push_back(m_Colliders[i]);
  return m_Near;
}

std::shared_ptr<PhysicsScene> PhysicsScene::Acquire(World& world) {
  auto& slot = Scenes()[&world];
  if (!slot) slot = std::make_shared<PhysicsScene>();
  return slot;
}

void PhysicsScene::ReleaseIfEmpty(World& world) {
  auto it = Scenes().find(&world);
  if (it != Scenes().end() && it->second->IsEmpty() && it->second->m_Contacts.empty()) Scenes().erase(it);
}

void PhysicsScene::Register(Collider& collider) {
  auto scene = Acquire(collider.GetGameObject().GetWorld());
  AddOnce(scene->m_Colliders, &collider);
  collider.m_SceneIndex = static_cast<uint32_t>(
      std::find(scene->m_Colliders.begin(), scene->m_Colliders.end(), &collider) - scene->m_Colliders.begin());
  collider.GetGameObject().GetTransform().SetWatcher(scene.get());
  ++scene->m_Registrations;
  scene->m_BroadPhase.Invalidate();
  scene->ReserveWorkingLists();
  scene->ForgetMoved();
}

void PhysicsScene::Unregister(Collider& collider) {
  World& world = collider.GetGameObject().GetWorld();
  auto scene = Lookup(world);
  if (!scene) return;
  RemoveKeepingOrder(scene->m_Colliders, &collider);
  collider.m_SceneIndex = Collider::c_Unlisted;
  for (size_t i = 0; i < scene->m_Colliders.size(); ++i) scene->m_Colliders[i]->m_SceneIndex = static_cast<uint32_t>(i);
  // The transform stays watched while another collider of its object is registered.
  const auto& components = collider.GetGameObject().Components();
  if (std::none_of(components.begin(), components.end(), [](const auto& component) {
        const Collider* other = component->template As<Collider>();
        return other && other->m_SceneIndex != Collider::c_Unlisted;
      }))
    collider.GetGameObject().GetTransform().SetWatcher(nullptr);
  ++scene->m_Registrations;
  scene->m_BroadPhase.Invalidate();
  scene->ForgetMoved();
  // On the stack for the usual few (a pickup taken by a foot): a callback
  // below may unregister more colliders, so this nests.
  constexpr size_t c_InlineClosed = 8;
  std::array<Contact, c_InlineClosed> few;
  std::vector<Contact> many;
  size_t closed = 0;
  std::erase_if(scene->m_Contacts, [&](const Contact& c) {
    bool involved = c.firstRaw == &collider || c.secondRaw == &collider;
    if (!involved) return false;
    if (closed == c_InlineClosed) many.assign(few.begin(), few.end());
    if (closed < c_InlineClosed)
      few[closed] = c;
    else
      many.push_back(c);
    ++closed;
    return true;
  });
  scene->Deliver(
      closed <= c_InlineClosed ? std::span<const Contact>(few.data(), closed) : std::span<const Contact>(many), false);
  ReleaseIfEmpty(world);
}

void PhysicsScene::Register(Rigidbody& body) {
  auto scene = Acquire(body.GetGameObject().GetWorld());
  AddOnce(scene->m_Bodies, &body);
  ++scene->m_Registrations;
  scene->ReserveWorkingLists();
}

void PhysicsScene::Unregister(Rigidbody& body) {
  World& world = body.GetGameObject().GetWorld();
  if (auto scene = Lookup(world)) {
    RemoveKeepingOrder(scene->m_Bodies, &body);
    ++scene->m_Registrations;
  }
  ReleaseIfEmpty(world);
}

void PhysicsScene::Register(RagdollJoint& joint) {
  auto scene = Acquire(joint.GetGameObject().GetWorld());
  AddOnce(scene->m_Joints, &joint);
  scene->ReserveWorkingLists();
}

void PhysicsScene::Unregister(RagdollJoint& joint) {
  World& world = joint.GetGameObject().GetWorld();
  if (auto scene = Lookup(world)) RemoveKeepingOrder(scene->m_Joints, &joint);
  ReleaseIfEmpty(world);
}

// The step's lists follow the registered lists' capacity: the step after new
// bodies or colliders arrive (a ragdoll) finds its room already there.
void PhysicsScene::ReserveWorkingLists() {
  const size_t colliders = m_Colliders.capacity();
  const size_t bodies = m_Bodies.capacity();
  const size_t joints = m_Joints.capacity();
  m_Entries.reserve(colliders);
  m_OwnerOf.reserve(colliders);
  m_Moved.reserve(colliders);
  m_MovedList.reserve(colliders);
  m_ContactMoved.reserve(colliders);
  m_BroadPhaseMoved.reserve(colliders);
  m_BroadPhaseMovedFlag.reserve(colliders);
  m_NearAll.reserve(colliders);
  m_NearTriggers.reserve(colliders);
  m_ColliderTransforms.reserve(colliders);
  m_SweptMinZ.reserve(colliders);
  m_SweepOrder.reserve(colliders);
  m_BroadPhase.Reserve(colliders);
  m_Candidates.reserve(colliders);
  m_Near.reserve(colliders);
  m_StepBodies.reserve(bodies);
  m_Owners.Reserve(bodies);
  m_StepJoints.reserve(joints);
  m_Solver.Reserve(bodies, joints, colliders);
}

// --- The step -----------------------------------------------------------------------

void PhysicsScene::Step(World& world, float deltaTime) {
  auto scene = Lookup(world);
  if (!scene) return;
  scene->RefreshOwners();
  if (deltaTime > 0.0f && std::isfinite(deltaTime)) scene->MoveBodies(deltaTime);
  scene->UpdateContacts();
  ReleaseIfEmpty(world);
}

void PhysicsScene::OnChainChanged(const Transform& transform) {
  for (const auto& component : transform.GetGameObject().Components()) {
    const Collider* c = component->As<Collider>();
    if (!c || c->m_SceneIndex >= m_Colliders.size() || m_Colliders[c->m_SceneIndex] != c) continue;
    const uint32_t i = c->m_SceneIndex;
    if (!m_BroadPhaseMovedFlag[i]) {
      m_BroadPhaseMovedFlag[i] = 1;
      m_BroadPhaseMoved.push_back(i);
    }
    if (!m_Moved[i]) {
      m_Moved[i] = 1;
      m_ContactMoved.push_back(i);
    }
  }
}

void PhysicsScene::ForgetMoved() {
  m_BroadPhaseMoved.clear();
  m_BroadPhaseMovedFlag.assign(m_Colliders.size(), 0);
  m_ContactMoved.clear();
  m_Moved.assign(m_Colliders.size(), 0);
}

void PhysicsScene::UpdateBroadPhase() {
  m_BroadPhase.Update(m_Colliders, m_BroadPhaseMoved);
  for (uint32_t i : m_BroadPhaseMoved) m_BroadPhaseMovedFlag[i] = 0;
  m_BroadPhaseMoved.clear();
}

void PhysicsScene::RefreshOwners() {
  // A registered body that is gone is left out of the table, and nothing
  // says when: the owners are worked out again at every step until it leaves.
  const bool allAlive = std::all_of(m_Bodies.begin(), m_Bodies.end(), [](const Rigidbody* b) { return IsAlive(b); });
  if (m_OwnersValid && allAlive && m_OwnersRegistrations == m_Registrations &&
      m_OwnersHierarchy == Transform::HierarchyEdits())
    return;
  BodySolver::FindOwners(m_Bodies, m_Owners);
  m_OwnerOf.clear();
  m_ColliderTransforms.clear();
  for (const Collider* c : m_Colliders) {
    const bool alive = IsAlive(c);
    m_OwnerOf.push_back(alive ? BodySolver::OwnerOf(*c, m_Owners) : nullptr);
    m_ColliderTransforms.push_back(alive ? &c->GetGameObject().GetTransform() : nullptr);
  }
  m_OwnersRegistrations = m_Registrations;
  m_OwnersHierarchy = Transform::HierarchyEdits();
  m_OwnersValid = allAlive;
  ++m_OwnersBuilt;
}

void PhysicsScene::MoveBodies(float deltaTime) {
  // Copies: nothing below calls game code, but the lists must not move under
  // the solver. The colliders are not copied: only a registration moves them.
  m_StepBodies.assign(m_Bodies.begin(), m_Bodies.end());
  m_StepJoints.assign(m_Joints.begin(), m_Joints.end());
  UpdateBroadPhase();
  m_Solver.Step(m_StepBodies, m_StepJoints, {m_Colliders, m_OwnerOf, m_OwnersBuilt, m_BroadPhase}, deltaTime);
}

bool PhysicsScene::HasContact(const Collider* a, const Collider* b) const {
  return std::any_of(m_Contacts.begin(), m_Contacts.end(), [&](const Contact& c) {
    return (c.firstRaw == a && c.secondRaw == b) || (c.firstRaw == b && c.secondRaw == a);
  });
}

namespace {

bool IsFinite(const Aabb& box) {
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(box.min[i]) || !std::isfinite(box.max[i])) return false;
  return true;
}

}  // namespace

void PhysicsScene::UpdateContacts() {
  // Where every collider is now, before anything reads its bounds; what
  // the callbacks below change is heard of for the next pass.
  UpdateBroadPhase();
  const uint64_t edits = Collider::Edits();
  bool samePairs = false;
  if (m_ContactsCarryOver && edits == m_ContactEdits && m_OwnersBuilt == m_ContactOwners && FindMoved()) {
    m_TouchingBefore.assign(m_Touching.begin(), m_Touching.end());
    FindTouchingMoved();
    samePairs = m_Touching == m_TouchingBefore;
  } else {
    FindAllTouching();
  }
  for (uint32_t i : m_ContactMoved) m_Moved[i] = 0;
  m_ContactMoved.clear();
  m_ContactEdits = edits;
  m_ContactOwners = m_OwnersBuilt;
  // Since a pass the next one carries on from, the open contacts are that
  // pass's pairs, one for one: only a registration, which starts the next
  // pass afresh, opens, closes or refuses one in between. With the same
  // pairs again nothing opens, and only a contact whose side is gone could close.
  if (samePairs &&
      std::all_of(m_Contacts.begin(), m_Contacts.end(), [](const Contact& c) { return c.first && c.second; }))
    return;

  // Both lists are looked up by the pair of indices in m_Colliders: an open
  // contact is always between registered colliders (leaving closes it).
  const std::vector<ColliderPair>& touching = m_Touching;
  auto isTouching = [&](const Contact& c) {
    const uint32_t a = c.firstRaw->m_SceneIndex, b = c.secondRaw->m_SceneIndex;
    if (a >= m_Colliders.size() || b >= m_Colliders.size()) return false;
    if (m_Colliders[a] != c.firstRaw || m_Colliders[b] != c.secondRaw) return false;
    return std::binary_search(touching.begin(), touching.end(), PairOf(a, b));
  };
  std::vector<Contact>& exits = m_Exits;
  std::vector<Contact>& enters = m_Enters;
  exits.clear();
  enters.clear();
  std::vector<ColliderPair>& open = m_OpenPairs;
  open.clear();
  std::erase_if(m_Contacts, [&](const Contact& c) {
    bool gone = !c.first || !c.second || !isTouching(c);
    if (gone)
      exits.push_back(c);
    else
      open.push_back(PairOf(c.firstRaw->m_SceneIndex, c.secondRaw->m_SceneIndex));
    return gone;
  });
  std::sort(open.begin(), open.end());
  for (ColliderPair p : touching) {
    if (std::binary_search(open.begin(), open.end(), p)) continue;
    Collider* a = m_Colliders[Lower(p)];
    Collider* b = m_Colliders[Higher(p)];
    enters.push_back({Ref<Collider>(a), Ref<Collider>(b), a, b});
  }
  Deliver(exits, false);
  Deliver(enters, true);
  // The delivered contacts' references go now, as they did when these lists
  // were the step's own.
  exits.clear();
  enters.clear();
}

// Every pair with a trigger in it, swept and pruned along the run (z): only
// neighbours in z are tested.
void PhysicsScene::FindAllTouching() {
  std::vector<ContactEntry>& entries = m_Entries;
  entries.clear();
  bool anyTrigger = false;
  bool allAliveAndFinite = true;
  for (size_t i = 0; i < m_Colliders.size(); ++i) {
    Collider* c = m_Colliders[i];
    if (!c->IsAlive()) {
      allAliveAndFinite = false;
      continue;
    }
    // Asked, so that the transform tells of its next change.
    m_ColliderTransforms[i]->ChainStamp();
    const Shape& shape = c->WorldShape();
    entries.push_back({c, &shape, c->Bounds(), static_cast<uint32_t>(i), c->IsTrigger()});
    anyTrigger = anyTrigger || c->IsTrigger();
    allAliveAndFinite = allAliveAndFinite && IsFinite(entries.back().bounds);
  }

  std::vector<ColliderPair>& touching = m_Touching;
  touching.clear();
  if (anyTrigger) {
    // The order is total (ties by index) while the bounds are numbers, so
    // any starting permutation sorts to the same result: last step's order,
    // nearly sorted still, takes an insertion sort a single pass, and a
    // changed list starts afresh.
    std::vector<size_t>& order = m_SweepOrder;
    auto before = [&](size_t a, size_t b) {
      return entries[a].bounds.min.z < entries[b].bounds.min.z ||
             (entries[a].bounds.min.z == entries[b].bounds.min.z && a < b);
    };
    if (order.size() != entries.size()) {
      order.resize(entries.size());
      for (size_t i = 0; i < order.size(); ++i) order[i] = i;
      std::sort(order.begin(), order.end(), before);
    } else {
      if (m_SweepOrderStale) {
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
          return m_SweptMinZ[a] < m_SweptMinZ[b] || (m_SweptMinZ[a] == m_SweptMinZ[b] && a < b);
        });
      }
      for (size_t i = 1; i < order.size(); ++i)
        for (size_t j = i; j > 0 && before(order[j], order[j - 1]); --j) std::swap(order[j], order[j - 1]);
    }
    m_SweepOrderStale = false;
    for (size_t oi = 0; oi < order.size(); ++oi) {
      const ContactEntry& a = entries[order[oi]];
      for (size_t oj = oi + 1; oj < order.size() && entries[order[oj]].bounds.min.z <= a.bounds.max.z; ++oj) {
        const ContactEntry& b = entries[order[oj]];
        if (!a.trigger && !b.trigger) continue;
        if (&a.collider->GetGameObject() == &b.collider->GetGameObject()) continue;
        if (!a.bounds.Overlaps(b.bounds) || !a.shape->Overlaps(*b.shape)) continue;
        Rigidbody* bodyA = m_OwnerOf[a.index];
        if (bodyA && bodyA == m_OwnerOf[b.index]) continue;  // one body's own parts
        touching.push_back(PairOf(a.index, b.index));
      }
    }
    std::sort(touching.begin(), touching.end());
    m_SweptMinZ.clear();
    for (const ContactEntry& e : entries) m_SweptMinZ.push_back(e.bounds.min.z);
  }
  // Without a trigger the sweep order stays as it was, and the next pass
  // starts afresh: only a registration or an edit brings a trigger back.
  m_ContactsCarryOver = anyTrigger && allAliveAndFinite;
}

// Whether the last pass's pairs can be carried over: each collider that
// moved alive and still at a finite place (the others were at the last
// pass, and a registered collider only goes after it leaves). Lists them.
bool PhysicsScene::FindMoved() {
  m_MovedList.clear();
  for (uint32_t i : m_ContactMoved) {
    const Collider* c = m_Colliders[i];
    m_ColliderTransforms[i]->ChainStamp();
    if (!c->IsAlive()) return false;
    const Aabb& bounds = c->Bounds();
    if (!IsFinite(bounds)) return false;
    m_MovedList.push_back({i, &bounds, c->IsTrigger()});
  }
  return true;
}

// Whether a and b, one of them a trigger, with overlapping bounds, touch as
// the full pass would find it: the shape met first along the run tests the
// other.
bool PhysicsScene::Touches(const NearEntry& a, const NearEntry& b) const {
  const Collider& ca = *m_Colliders[a.index];
  const Collider& cb = *m_Colliders[b.index];
  if (&ca.GetGameObject() == &cb.GetGameObject()) return false;
  const bool aFirst = a.bounds->min.z < b.bounds->min.z || (a.bounds->min.z == b.bounds->min.z && a.index < b.index);
  if (!(aFirst ? ca.WorldShape().Overlaps(cb.WorldShape()) : cb.WorldShape().Overlaps(ca.WorldShape()))) return false;
  Rigidbody* body = m_OwnerOf[a.index];
  return !body || body != m_OwnerOf[b.index];
}

// The last pass's pairs stand where neither side moved; the moved colliders
// are tested against what the broad phase finds around them. Moved colliders
// close together along the run (a ragdoll's bones) share one broad phase
// question, and one without a trigger is only tested against triggers.
void PhysicsScene::FindTouchingMoved() {
  std::vector<ColliderPair>& touching = m_Touching;
  std::erase_if(touching, [&](ColliderPair p) { return m_Moved[Lower(p)] || m_Moved[Higher(p)]; });
  std::vector<ColliderPair>& found = m_FoundPairs;
  found.clear();
  std::vector<NearEntry>& moved = m_MovedList;
  std::sort(moved.begin(), moved.end(),
            [](const NearEntry& a, const NearEntry& b) { return a.bounds->min.z < b.bounds->min.z; });
  for (size_t first = 0; first < moved.size();) {
    const float low = moved[first].bounds->min.z;
    float high = moved[first].bounds->max.z;
    size_t end = first + 1;
    for (; end < moved.size() && moved[end].bounds->min.z <= high + BroadPhase::c_CellLength; ++end)
      high = std::max(high, moved[end].bounds->max.z);
    m_BroadPhase.Candidates(low, high, m_Candidates);
    m_NearAll.clear();
    m_NearTriggers.clear();
    for (uint32_t j : m_Candidates) {
      const Collider* c = m_Colliders[j];
      const NearEntry entry{j, &c->Bounds(), c->IsTrigger()};
      m_NearAll.push_back(entry);
      if (entry.trigger) m_NearTriggers.push_back(entry);
    }
    for (size_t k = first; k < end; ++k) {
      const NearEntry& a = moved[k];
      for (const NearEntry& b : a.trigger ? m_NearAll : m_NearTriggers) {
        // A pair of two moved colliders is tested once, from the lower.
        if (b.index == a.index || (m_Moved[b.index] && b.index < a.index)) continue;
        if (a.bounds->Overlaps(*b.bounds) && Touches(a, b)) found.push_back(PairOf(a.index, b.index));
      }
      m_SweptMinZ[a.index] = a.bounds->min.z;
    }
    first = end;
  }
  // The pairs that stood are still in order: the few found are sorted and
  // merged in from the back.
  std::sort(found.begin(), found.end());
  size_t kept = touching.size();
  touching.resize(kept + found.size());
  for (size_t out = touching.size(), next = found.size(); next > 0;) {
    if (kept > 0 && touching[kept - 1] > found[next - 1])
      touching[--out] = touching[--kept];
    else
      touching[--out] = found[--next];
  }
  m_SweepOrderStale = true;
}

namespace {

// Every live component of self's object hears about other.
void Notify(const Ref<Collider>& self, const Ref<Collider>& other, bool enter) {
  if (!self || !other) return;
  // The listeners are fixed before the first callback, which may add or
  // remove components. On the stack for the usual handful: contacts open and
  // close while the level plays, and a callback may close more contacts, so
  // this nests.
  constexpr size_t c_InlineListeners = 16;
  const auto& components = self->GetGameObject().Components();
  std::array<Ref<Component>, c_InlineListeners> few;
  std::vector<Ref<Component>> many;
  std::span<const Ref<Component>> listeners;
  if (components.size() <= c_InlineListeners) {
    for (size_t i = 0; i < components.size(); ++i) few[i] = components[i].get();
    listeners = std::span<const Ref<Component>>(few.data(), components.size());
  } else {
    for (const auto& c : components) many.emplace_back(c.get());
    listeners = many;
  }
  for (const Ref<Component>& listener : listeners) {
    if (!listener || !other) continue;
    if (enter)
      listener->OnTriggerEnter(*other);
    else
      listener->OnTriggerExit(*other);
  }
}

}  // namespace

void PhysicsScene::Deliver(std::span<const Contact> contacts, bool enter) {
  for (const Contact& c : contacts) {
    if (enter) {
      // Earlier callbacks may have disabled or destroyed either side: a
      // contact opens only between colliders that are still registered, and
      // only then can it be closed.
      if (!c.first || !c.second || !IsRegistered(c.firstRaw) || !IsRegistered(c.secondRaw)) continue;
      if (HasContact(c.firstRaw, c.secondRaw)) continue;
      m_Contacts.push_back(c);
    }
    Notify(c.first, c.second, enter);
    // The first side's callback may have closed the contact already.
    if (enter && !HasContact(c.firstRaw, c.secondRaw)) continue;
    Notify(c.second, c.first, enter);
  }
}

bool PhysicsScene::IsRegistered(const Collider* collider) const {
  return std::find(m_Colliders.begin(), m_Colliders.end(), collider) != m_Colliders.end();
}

}  // namespace engine
