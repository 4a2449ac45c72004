/*
 * Answers ray and sphere queries against the current world's colliders, and runs each world's
 * physics step. A static table maps a World to its scene: the first registration creates the
 * scene, and ReleaseIfEmpty drops it once nothing is registered and no contact is open. Queries
 * walk the registered list in order, filter by life, trigger flag and layer, and test a shape
 * taken fresh from the collider. Step finds which body owns which collider, moves the bodies, then
 * compares touching pairs with the open contacts and reports exits before enters. Callbacks may
 * unregister colliders in mid-delivery.
 */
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

// The shift is done unsigned so that layer 31 is well defined. The caller must pass 0..31.
int LayerBit(int _Layer) { return static_cast<int>(1u << static_cast<unsigned>(_Layer)); }

}  // namespace

int LayerMask::NameToLayer(std::string_view _Name) {
  const auto& names = LayerNames();
  // Unnamed slots hold "", so without this an empty name would match the first of them (slot 3 at
  // the start).
  if (_Name.empty()) return -1;
  // If two layers share a name, the lower index wins.
  for (int i = 0; i < c_LayerCount; ++i)
    if (names[static_cast<size_t>(i)] == _Name) return i;
  return -1;
}

const std::string& LayerMask::LayerToName(int _Layer) {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string c_None;
  if (_Layer < 0 || _Layer >= c_LayerCount) return c_None;
  return LayerNames()[static_cast<size_t>(_Layer)];
}

// "Ride" (8) and "Obstacle" (9) give 0x100 | 0x200 = 0x300. A name listed twice sets the same bit
// again.
int LayerMask::GetMask(std::initializer_list<std::string_view> _Names) {
  int mask = 0;
  for (std::string_view name : _Names)
    if (int layer = NameToLayer(name); layer >= 0) mask |= LayerBit(layer);
  return mask;
}

int LayerMask::GetMask(const std::vector<std::string>& _Names) {
  int mask = 0;
  for (const std::string& name : _Names)
    if (int layer = NameToLayer(name); layer >= 0) mask |= LayerBit(layer);
  return mask;
}

// An index outside 0..31 is ignored. Masks hold bits, not names, so those built earlier keep their
// layers after a rename.
void LayerMask::SetLayerName(int _Layer, std::string _Name) {
  if (_Layer >= 0 && _Layer < c_LayerCount) LayerNames()[static_cast<size_t>(_Layer)] = std::move(_Name);
}

// --- Queries ------------------------------------------------------------------------

namespace {

// Null when there is no current world or nothing in it has registered; queries then find nothing.
// It points at the scene's live list, so colliders must not be enabled or disabled while a caller
// walks it.
const std::vector<Collider*>* CurrentColliders() {
  if (!World::HasCurrent()) return nullptr;
  PhysicsScene* scene = PhysicsScene::Find(World::Current());
  return scene ? &scene->Colliders() : nullptr;
}

bool Accepts(const Collider& _Collider, int _LayerMask, bool _HitTriggers) {
  return _Collider.IsAlive() && (_HitTriggers || !_Collider.IsTrigger()) &&
         LayerMask::Contains(_LayerMask, _Collider.Layer());
}

// A usable query direction, or nothing for a zero or non-finite one.
std::optional<Vector3> UnitDirection(const Vector3& _Direction) {
  // Normalizing makes hit distances world units whatever length the caller passed: (0, 0, 4)
  // becomes (0, 0, 1).
  float length = glm::length(_Direction);
  // Written as !(length > 0) so that NaN fails too; isfinite then stops infinity.
  if (!(length > 0.0f) || !std::isfinite(length)) return std::nullopt;
  return _Direction / length;
}

RaycastHit ToHit(const ShapeHit& _Hit, Collider* _Collider) {
  return RaycastHit{_Hit.point, _Hit.normal, _Hit.distance, _Collider};
}

// Calls _Visit(collider, hit) for every accepted collider the ray enters.
template <class Visit>
bool ForEachRayHit(const Vector3& _Origin, const Vector3& _Direction, float _MaxDistance, int _LayerMask,
                   bool _HitTriggers, Visit&& _Visit) {
  const auto* colliders = CurrentColliders();
  auto direction = UnitDirection(_Direction);
  // The negated comparison rejects a NaN distance along with negative ones, while infinity passes.
  if (!colliders || !direction || !(_MaxDistance >= 0.0f)) return false;
  for (Collider* c : *colliders) {
    if (!Accepts(*c, _LayerMask, _HitTriggers)) continue;
    Shape shape = c->WorldShape();
    // A collider that MayReach rules out never gets the exact test, so MayReach must not refuse a
    // real hit.
    if (!shape.MayReach(_Origin, *direction, _MaxDistance)) continue;
    if (auto hit = shape.Raycast(_Origin, *direction, _MaxDistance)) _Visit(*c, *hit);
  }
  // True means the query was valid, not that anything was hit; visitors keep their own record of
  // hits.
  return true;
}

}  // namespace

bool Physics::Raycast(const Vector3& _Origin, const Vector3& _Direction, RaycastHit& _Hit, float _MaxDistance,
                      int _LayerMask, bool _HitTriggers) {
  bool found = false;
  ForEachRayHit(_Origin, _Direction, _MaxDistance, _LayerMask, _HitTriggers, [&](Collider& _C, const ShapeHit& _H) {
    // Until something is found, _Hit holds whatever the caller left there, so its distance counts
    // only after the first hit. An equal distance does not replace: hits at 5, 3 and 3 keep the
    // second. _Hit is untouched on a miss.
    if (found && _H.distance >= _Hit.distance) return;
    _Hit = ToHit(_H, &_C);
    found = true;
  });
  return found;
}

bool Physics::Raycast(const Vector3& _Origin, const Vector3& _Direction, float _MaxDistance, int _LayerMask,
                      bool _HitTriggers) {
  RaycastHit hit;
  return Raycast(_Origin, _Direction, hit, _MaxDistance, _LayerMask, _HitTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& _Origin, const Vector3& _Direction, float _MaxDistance,
                                            int _LayerMask, bool _HitTriggers) {
  std::vector<RaycastHit> hits;
  ForEachRayHit(_Origin, _Direction, _MaxDistance, _LayerMask, _HitTriggers,
                [&](Collider& _C, const ShapeHit& _H) { hits.push_back(ToHit(_H, &_C)); });
  // Stable, so colliders at the same distance stay in registration order.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& _A, const RaycastHit& _B) { return _A.distance < _B.distance; });
  return hits;
}

bool Physics::SphereCast(const Vector3& _Origin, float _Radius, const Vector3& _Direction, RaycastHit& _Hit,
                         float _MaxDistance, int _LayerMask, bool _HitTriggers) {
  const auto* colliders = CurrentColliders();
  if (!colliders || !(_Radius >= 0.0f) || !(_MaxDistance >= 0.0f)) return false;
  // Unlike the ray queries, an unusable direction does not end the call; the loop then falls back
  // to an overlap test at the origin.
  auto direction = UnitDirection(_Direction);
  bool found = false;
  for (Collider* c : *colliders) {
    if (!Accepts(*c, _LayerMask, _HitTriggers)) continue;
    Shape shape = c->WorldShape();
    std::optional<ShapeHit> hit;
    if (direction) {
      // The radius is passed along so that the early rejection allows for the sphere's width, not
      // just its centre line.
      if (!shape.MayReach(_Origin, *direction, _MaxDistance, _Radius)) continue;
      hit = shape.SweepSphere(_Origin, _Radius, *direction, _MaxDistance);
    }
    else if (shape.OverlapsSphere(_Origin, _Radius))
      hit = ShapeHit{0.0f, _Origin, Vec::Zero};
    // The first registered collider wins a tie. A standing test gives distance 0 to every overlap,
    // so there the first overlapping collider is the answer.
    if (!hit || (found && hit->distance >= _Hit.distance)) continue;
    _Hit = ToHit(*hit, c);
    found = true;
  }
  return found;
}

bool Physics::CheckSphere(const Vector3& _Center, float _Radius, int _LayerMask, bool _HitTriggers) {
  const auto* colliders = CurrentColliders();
  if (!colliders || !(_Radius >= 0.0f)) return false;
  return std::any_of(colliders->begin(), colliders->end(), [&](Collider* _C) {
    return Accepts(*_C, _LayerMask, _HitTriggers) && _C->WorldShape().OverlapsSphere(_Center, _Radius);
  });
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& _Center, float _Radius, int _LayerMask,
                                              bool _HitTriggers) {
  std::vector<Collider*> out;
  const auto* colliders = CurrentColliders();
  if (!colliders || !(_Radius >= 0.0f)) return out;
  for (Collider* c : *colliders)
    if (Accepts(*c, _LayerMask, _HitTriggers) && c->WorldShape().OverlapsSphere(_Center, _Radius)) out.push_back(c);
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

// Never creates a scene, unlike Acquire. The returned shared_ptr keeps the scene alive for as long
// as the caller holds it.
std::shared_ptr<PhysicsScene> Lookup(const World& _World) {
  auto it = Scenes().find(&_World);
  return it == Scenes().end() ? nullptr : it->second;
}

// Registering again leaves a single entry in its original place.
template <class T>
void AddOnce(std::vector<T*>& _List, T* _Item) {
  if (std::find(_List.begin(), _List.end(), _Item) == _List.end()) _List.push_back(_Item);
}

// Order matters: query ties and the order of enter callbacks follow the collider list. An item
// that is absent changes nothing.
template <class T>
void RemoveKeepingOrder(std::vector<T*>& _List, T* _Item) {
  _List.erase(std::remove(_List.begin(), _List.end(), _Item), _List.end());
}

}  // namespace

// Room for a whole level and the bodies a death adds (a ragdoll), so the
// frame that switches them on does not grow the lists.
PhysicsScene::PhysicsScene() {
  m_Colliders.reserve(c_ReservedColliders);
  m_Bodies.reserve(c_ReservedBodies);
  m_Joints.reserve(c_ReservedBodies);
  ReserveWorkingLists();
  m_Contacts.reserve(c_ReservedContacts);
  m_Touching.reserve(c_ReservedContacts);
  m_Exits.reserve(c_ReservedContacts);
  m_Enters.reserve(c_ReservedContacts);
}

// The raw pointer does not keep the scene alive; it is good only until the scene leaves the table.
PhysicsScene* PhysicsScene::Find(const World& _World) { return Lookup(_World).get(); }

std::shared_ptr<PhysicsScene> PhysicsScene::Acquire(World& _World) {
  auto& slot = Scenes()[&_World];
  if (!slot) slot = std::make_shared<PhysicsScene>();
  return slot;
}

// Open contacts hold the scene in the table even when its lists are empty. Erasing drops only the
// table's share, so a caller still holding the scene can finish.
void PhysicsScene::ReleaseIfEmpty(World& _World) {
  auto it = Scenes().find(&_World);
  if (it != Scenes().end() && it->second->IsEmpty() && it->second->m_Contacts.empty()) Scenes().erase(it);
}

void PhysicsScene::Register(Collider& _Collider) {
  auto scene = Acquire(_Collider.GetGameObject().GetWorld());
  AddOnce(scene->m_Colliders, &_Collider);
  // Comes after the add, because the add may have grown the capacity that the working lists copy.
  scene->ReserveWorkingLists();
}

// The collider leaves the list first, so that Deliver refuses to open new contacts with it. Its
// contacts leave m_Contacts before any callback runs, so a nested Unregister cannot report the
// same exit twice.
void PhysicsScene::Unregister(Collider& _Collider) {
  World& world = _Collider.GetGameObject().GetWorld();
  auto scene = Lookup(world);
  if (!scene) return;
  RemoveKeepingOrder(scene->m_Colliders, &_Collider);
  // On the stack for the usual few (a pickup taken by a foot): a callback
  // below may unregister more colliders, so this nests.
  constexpr size_t c_InlineClosed = 8;
  std::array<Contact, c_InlineClosed> few;
  std::vector<Contact> many;
  size_t closed = 0;
  std::erase_if(scene->m_Contacts, [&](const Contact& _C) {
    bool involved = _C.firstRaw == &_Collider || _C.secondRaw == &_Collider;
    if (!involved) return false;
    // The ninth contact moves the set to the heap: the eight in the array are copied, then this
    // one and later ones are appended. With exactly eight, the array is still the one delivered.
    if (closed == c_InlineClosed) many.assign(few.begin(), few.end());
    if (closed < c_InlineClosed) few[closed] = _C;
    else many.push_back(_C);
    ++closed;
    return true;
  });
  scene->Deliver(closed <= c_InlineClosed ? std::span<const Contact>(few.data(), closed) : std::span<const Contact>(many),
                 false);
  ReleaseIfEmpty(world);
}

void PhysicsScene::Register(Rigidbody& _Body) {
  auto scene = Acquire(_Body.GetGameObject().GetWorld());
  AddOnce(scene->m_Bodies, &_Body);
  scene->ReserveWorkingLists();
}

void PhysicsScene::Unregister(Rigidbody& _Body) {
  World& world = _Body.GetGameObject().GetWorld();
  if (auto scene = Lookup(world)) RemoveKeepingOrder(scene->m_Bodies, &_Body);
  ReleaseIfEmpty(world);
}

void PhysicsScene::Register(RagdollJoint& _Joint) {
  auto scene = Acquire(_Joint.GetGameObject().GetWorld());
  AddOnce(scene->m_Joints, &_Joint);
  scene->ReserveWorkingLists();
}

void PhysicsScene::Unregister(RagdollJoint& _Joint) {
  World& world = _Joint.GetGameObject().GetWorld();
  if (auto scene = Lookup(world)) RemoveKeepingOrder(scene->m_Joints, &_Joint);
  ReleaseIfEmpty(world);
}

// The step's lists follow the registered lists' capacity: the step after new
// bodies or colliders arrive (a ragdoll) finds its room already there.
void PhysicsScene::ReserveWorkingLists() {
  const size_t colliders = m_Colliders.capacity();
  const size_t bodies = m_Bodies.capacity();
  const size_t joints = m_Joints.capacity();
  m_StepColliders.reserve(colliders);
  m_Entries.reserve(colliders);
  m_SweepOrder.reserve(colliders);
  m_StepBodies.reserve(bodies);
  m_Owners.Reserve(bodies);
  m_StepJoints.reserve(joints);
  m_Solver.Reserve(bodies, joints, colliders);
}

// --- The step -----------------------------------------------------------------------

void PhysicsScene::Step(World& _World, float _DeltaTime) {
  auto scene = Lookup(_World);
  if (!scene) return;
  // Ownership is worked out once, and both the movement and the contact pass use it.
  BodySolver::FindOwners(scene->m_Bodies, scene->m_Owners);
  // A zero, negative or non-finite delta skips only the movement; contacts are still brought up to
  // date.
  if (_DeltaTime > 0.0f && std::isfinite(_DeltaTime)) scene->MoveBodies(scene->m_Owners, _DeltaTime);
  scene->UpdateContacts(scene->m_Owners);
  ReleaseIfEmpty(_World);
}

void PhysicsScene::MoveBodies(const BodySolver::Owners& _Owners, float _DeltaTime) {
  // Copies: nothing below calls game code, but the lists must not move under the solver.
  m_StepBodies.assign(m_Bodies.begin(), m_Bodies.end());
  m_StepJoints.assign(m_Joints.begin(), m_Joints.end());
  m_StepColliders.assign(m_Colliders.begin(), m_Colliders.end());
  m_Solver.Step(m_StepBodies, m_StepJoints, m_StepColliders, _Owners, _DeltaTime);
}

// Matches the pair in either order. It compares addresses without reading through them, so a
// destroyed collider can be asked about.
bool PhysicsScene::HasContact(const Collider* _A, const Collider* _B) const {
  return std::any_of(m_Contacts.begin(), m_Contacts.end(), [&](const Contact& _C) {
    return (_C.firstRaw == _A && _C.secondRaw == _B) || (_C.firstRaw == _B && _C.secondRaw == _A);
  });
}

// Snapshots the live colliders, finds the touching pairs, then compares them with m_Contacts. Both
// result lists are complete before the first callback, and the entries are not read after that.
void PhysicsScene::UpdateContacts(const BodySolver::Owners& _Owners) {
  std::vector<ContactEntry>& entries = m_Entries;
  entries.clear();
  bool anyTrigger = false;
  for (Collider* c : m_Colliders) {
    if (!c->IsAlive()) continue;
    Shape shape = c->WorldShape();
    // Shape and bounds are taken once per collider, so every pair test in this pass sees the same
    // pose.
    entries.push_back({c, shape, shape.Bounds(), c->IsTrigger()});
    anyTrigger = anyTrigger || c->IsTrigger();
  }

  // Sweep and prune along the run (z): only neighbours in z are tested.
  std::vector<EntryPair>& touching = m_Touching;
  touching.clear();
  // A contact needs a trigger on at least one side. With none, touching stays empty and every open
  // contact closes below.
  if (anyTrigger) {
    std::vector<size_t>& order = m_SweepOrder;
    order.resize(entries.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The index breaks ties because std::sort is not stable; the order is then the same for the
    // same input.
    std::sort(order.begin(), order.end(), [&](size_t _A, size_t _B) {
      return entries[_A].bounds.min.z < entries[_B].bounds.min.z || (entries[_A].bounds.min.z == entries[_B].bounds.min.z && _A < _B);
    });
    for (size_t oi = 0; oi < order.size(); ++oi) {
      const ContactEntry& a = entries[order[oi]];
      // Starts are sorted, so the first one past a's end rules out all later ones. If a spans z
      // 0..2 and the next start at 1, 2 and 3, the first two are tested and the loop stops at 3.
      for (size_t oj = oi + 1; oj < order.size() && entries[order[oj]].bounds.min.z <= a.bounds.max.z; ++oj) {
        const ContactEntry& b = entries[order[oj]];
        if (!a.trigger && !b.trigger) continue;
        if (&a.collider->GetGameObject() == &b.collider->GetGameObject()) continue;
        if (!a.bounds.Overlaps(b.bounds) || !a.shape.Overlaps(b.shape)) continue;
        Rigidbody* bodyA = BodySolver::OwnerOf(*a.collider, _Owners);
        // Colliders without a body both give null, so bodyA is checked first; otherwise two of
        // them would count as parts of one body.
        if (bodyA && bodyA == BodySolver::OwnerOf(*b.collider, _Owners)) continue;  // one body's own parts
        // Sweep order depends on position, so the pair is stored lower index first: 5 and 2 become
        // (2, 5). The sort below then puts enters in registration order, wherever the objects
        // stand.
        touching.emplace_back(std::min(order[oi], order[oj]), std::max(order[oi], order[oj]));
      }
    }
    std::sort(touching.begin(), touching.end());
  }

  auto isTouching = [&](const Contact& _C) {
    return std::any_of(touching.begin(), touching.end(), [&](const EntryPair& _P) {
      const Collider* a = entries[_P.first].collider;
      const Collider* b = entries[_P.second].collider;
      return (a == _C.firstRaw && b == _C.secondRaw) || (a == _C.secondRaw && b == _C.firstRaw);
    });
  };
  std::vector<Contact>& exits = m_Exits;
  std::vector<Contact>& enters = m_Enters;
  exits.clear();
  enters.clear();
  std::erase_if(m_Contacts, [&](const Contact& _C) {
    // The references are checked before the addresses, since a new collider could occupy the
    // memory of a destroyed one and pass for it.
    bool gone = !_C.first || !_C.second || !isTouching(_C);
    if (gone) exits.push_back(_C);
    return gone;
  });
  for (const EntryPair& p : touching) {
    Collider* a = entries[p.first].collider;
    Collider* b = entries[p.second].collider;
    if (!HasContact(a, b)) enters.push_back({Ref<Collider>(a), Ref<Collider>(b), a, b});
  }
  // These contacts have already left m_Contacts, so a callback that disables one of their
  // colliders does not send a second exit.
  Deliver(exits, false);
  Deliver(enters, true);
  // The delivered contacts' references go now, as they did when these lists
  // were the step's own.
  exits.clear();
  enters.clear();
}

namespace {

// Every live component of _Self's object hears about _Other.
void Notify(const Ref<Collider>& _Self, const Ref<Collider>& _Other, bool _Enter) {
  // If either side is gone, neither is told: one is needed to find the listeners, the other to
  // pass to them.
  if (!_Self || !_Other) return;
  // The listeners are fixed before the first callback, which may add or
  // remove components. On the stack for the usual handful: contacts open and
  // close while the level plays, and a callback may close more contacts, so
  // this nests.
  constexpr size_t c_InlineListeners = 16;
  const auto& components = _Self->GetGameObject().Components();
  std::array<Ref<Component>, c_InlineListeners> few;
  std::vector<Ref<Component>> many;
  std::span<const Ref<Component>> listeners;
  // Sixteen components fit in the array; a seventeenth sends them all to the vector.
  if (components.size() <= c_InlineListeners) {
    for (size_t i = 0; i < components.size(); ++i) few[i] = components[i].get();
    listeners = std::span<const Ref<Component>>(few.data(), components.size());
  } else {
    for (const auto& c : components) many.emplace_back(c.get());
    listeners = many;
  }
  for (const Ref<Component>& listener : listeners) {
    // Checked for each listener, because an earlier one may have destroyed this component or the
    // other collider.
    if (!listener || !_Other) continue;
    if (_Enter)
      listener->OnTriggerEnter(*_Other);
    else
      listener->OnTriggerExit(*_Other);
  }
}

}  // namespace

// Tells the first side, then the second. For exits the caller has already removed the contacts
// from m_Contacts; for enters they are added here, one at a time.
void PhysicsScene::Deliver(std::span<const Contact> _Contacts, bool _Enter) {
  for (const Contact& c : _Contacts) {
    if (_Enter) {
      // Earlier callbacks may have disabled or destroyed either side: a
      // contact opens only between colliders that are still registered, and
      // only then can it be closed.
      if (!c.first || !c.second || !IsRegistered(c.firstRaw) || !IsRegistered(c.secondRaw)) continue;
      // A second entry for the same pair would later produce two exits.
      if (HasContact(c.firstRaw, c.secondRaw)) continue;
      // Added before the callbacks, so that one which disables either collider finds the contact
      // and closes it with an exit.
      m_Contacts.push_back(c);
    }
    Notify(c.first, c.second, _Enter);
    // The first side's callback may have closed the contact already.
    if (_Enter && !HasContact(c.firstRaw, c.secondRaw)) continue;
    Notify(c.second, c.first, _Enter);
  }
}

// Compares addresses only, so the pointer may be stale.
bool PhysicsScene::IsRegistered(const Collider* _Collider) const {
  return std::find(m_Colliders.begin(), m_Colliders.end(), _Collider) != m_Colliders.end();
}

}  // namespace engine
