#include "engine/BodySolver.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "engine/BroadPhase.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Ragdoll.h"
#include "engine/Rigidbody.h"
#include "engine/Shape.h"

namespace engine {
namespace {

// A contact sphere, placed in its body's frame. On a bone (a body with a
// jointed child) it also sits a fraction of the way along the bone, and a
// push on it is shared between the bone and the child as on a rod.
struct ContactSphere {
  Vector3 offset;
  float radius;
  float along = 0.0f;
};

struct BodyState {
  Rigidbody* body = nullptr;
  Vector3 position{0.0f};
  Vector3 previous{0.0f};
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 velocity{0.0f};
  Vector3 angularVelocity{0.0f};
  Vector3 acceleration{0.0f};  // gravity and forces, for the whole step
  float inverseMass = 1.0f;
  std::vector<ContactSphere> spheres;
  std::vector<int> nearby;  // indices of statics close enough to touch this sub-step
  Aabb reach;               // what the spheres can touch this sub-step
  int rodChild = -1;        // the first jointed child that is simulated too
  Vector3 rodAxis{0.0f};    // the direction to it, in this body's frame
  int depth = 0;            // parents first when writing poses back
  // The sum of this sub-step's contact pushes: contacts do not bounce, so no
  // velocity may be left along it.
  Vector3 pushed{0.0f};
  bool touching = false;
  bool touchingNow = false;
};

// A collider that holds still this step, as its collider keeps it: nothing
// moves a transform until the step writes the bodies back.
struct StaticShape {
  const Shape* shape;
  const Aabb* bounds;
};

// What each registered collider is to this step's bodies.
constexpr int c_Ignored = -2;  // a trigger, or gone
constexpr int c_Static = -1;   // held still: the bodies' spheres push against it
                               // (otherwise the index of the body state it belongs to)

bool HasNaN(const Aabb& box) {
  for (int i = 0; i < 3; ++i)
    if (std::isnan(box.min[i]) || std::isnan(box.max[i])) return true;
  return false;
}

// One end of a joint: a simulated body, or a fixed point.
struct JointEnd {
  int state = -1;
  Vector3 fixed{0.0f};
};

struct JointState {
  JointEnd child;
  JointEnd parent;
  float distance;
};

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(const Quaternion& q) {
  return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

int Depth(const Transform& transform) {
  int depth = 0;
  for (const Transform* t = transform.Parent(); t; t = t->Parent()) ++depth;
  return depth;
}

void AddSphere(BodyState& state, const Vector3& world, float radius, const Vector3& rodEnd) {
  Vector3 offset = world - state.position;
  float along = 0.0f;
  if (state.rodChild >= 0) {
    Vector3 bone = rodEnd - state.position;
    float length2 = glm::dot(bone, bone);
    if (length2 > 1e-12f) along = Mathf::Clamp01(glm::dot(offset, bone) / length2);
  }
  state.spheres.push_back({glm::conjugate(state.rotation) * offset, radius, along});
}

// The spheres that stand in for a collider of a dynamic body.
void AddContactSpheres(BodyState& state, const Shape& shape, const Vector3& rodEnd) {
  switch (shape.kind) {
    case Shape::Kind::SPHERE: AddSphere(state, shape.center, shape.radius, rodEnd); break;
    case Shape::Kind::CAPSULE: {
      float length = Vec::Distance(shape.a, shape.b);
      int gaps = shape.radius > 0.0f ? std::clamp(static_cast<int>(std::ceil(length / shape.radius)), 1, 8) : 1;
      for (int i = 0; i <= gaps; ++i)
        AddSphere(state, Vec::LerpUnclamped(shape.a, shape.b, static_cast<float>(i) / static_cast<float>(gaps)),
                  shape.radius, rodEnd);
      break;
    }
    case Shape::Kind::BOX: {
      const Vector3& h = shape.halfExtents;
      float r = std::min({h.x, h.y, h.z});
      Vector3 inset = h - Vector3(r);
      int count[3];
      for (int i = 0; i < 3; ++i)
        count[i] =
            inset[i] > 1e-6f ? std::clamp(static_cast<int>(std::ceil(inset[i] / std::max(r, 1e-3f))) + 1, 2, 4) : 1;
      auto at = [&](int axis, int i) {
        return count[axis] == 1
                   ? 0.0f
                   : -inset[axis] + 2.0f * inset[axis] * static_cast<float>(i) / static_cast<float>(count[axis] - 1);
      };
      for (int x = 0; x < count[0]; ++x)
        for (int y = 0; y < count[1]; ++y)
          for (int z = 0; z < count[2]; ++z)
            AddSphere(state, shape.center + shape.rotation * Vector3(at(0, x), at(1, y), at(2, z)), r, rodEnd);
      break;
    }
  }
}

Vector3 EndPosition(const std::vector<BodyState>& states, const JointEnd& end) {
  return end.state >= 0 ? states[static_cast<size_t>(end.state)].position : end.fixed;
}

float EndWeight(const std::vector<BodyState>& states, const JointEnd& end) {
  return end.state >= 0 ? states[static_cast<size_t>(end.state)].inverseMass : 0.0f;
}

void SolveJoint(std::vector<BodyState>& states, const JointState& joint) {
  Vector3 pc = EndPosition(states, joint.child), pp = EndPosition(states, joint.parent);
  float wc = EndWeight(states, joint.child), wp = EndWeight(states, joint.parent);
  Vector3 d = pc - pp;
  float len = glm::length(d);
  if (len < 1e-6f || wc + wp <= 0.0f) return;
  Vector3 correction = d * ((len - joint.distance) / (len * (wc + wp)));
  if (joint.child.state >= 0) states[static_cast<size_t>(joint.child.state)].position -= correction * wc;
  if (joint.parent.state >= 0) states[static_cast<size_t>(joint.parent.state)].position += correction * wp;
}

// A bone turns so that its axis points at its jointed child again.
void AlignRod(std::vector<BodyState>& states, BodyState& state) {
  if (state.rodChild < 0) return;
  Vector3 now = states[static_cast<size_t>(state.rodChild)].position - state.position;
  Vector3 was = state.rotation * state.rodAxis;
  if (Vec::SqrMagnitude(now) < 1e-12f) return;
  Quaternion turn = Rot::FromToRotation(was, now);
  if (IsFinite(turn)) state.rotation = glm::normalize(turn * state.rotation);
}

// Moves the point at along of the way from the body to its rod child by
// delta, sharing the move by the two ends' inverse masses; push is the
// contact's push-out, recorded on both.
void MovePoint(std::vector<BodyState>& states, BodyState& state, float along, const Vector3& delta,
               const Vector3& push) {
  if (state.rodChild < 0 || along <= 0.0f) {
    state.position += delta;
    state.pushed += push;
    return;
  }
  BodyState& child = states[static_cast<size_t>(state.rodChild)];
  float wa = state.inverseMass * (1.0f - along), wb = child.inverseMass * along;
  float denominator = wa * (1.0f - along) + wb * along;
  if (denominator <= 0.0f) return;
  state.position += delta * (wa / denominator);
  state.pushed += push * (wa / denominator);
  child.position += delta * (wb / denominator);
  child.pushed += push * (wb / denominator);
  child.touchingNow = true;
}

Vector3 PointPrevious(const std::vector<BodyState>& states, const BodyState& state, const ContactSphere& sphere,
                      const Vector3& now) {
  Vector3 moved = state.position - state.previous;
  if (state.rodChild >= 0) {
    const BodyState& child = states[static_cast<size_t>(state.rodChild)];
    moved = Vec::LerpUnclamped(moved, child.position - child.previous, sphere.along);
  }
  return now - moved;
}

void SolveContacts(std::vector<BodyState>& states, BodyState& state, const std::vector<StaticShape>& statics) {
  for (const ContactSphere& sphere : state.spheres) {
    for (int index : state.nearby) {
      Vector3 c = state.position + state.rotation * sphere.offset;
      auto pen = statics[static_cast<size_t>(index)].shape->PushOut(c, sphere.radius);
      if (!pen) continue;
      Vector3 push = pen->normal * pen->depth;
      // Friction: take back sliding of up to mu times the push.
      Vector3 moved = c + push - PointPrevious(states, state, sphere, c);
      Vector3 slide = moved - pen->normal * glm::dot(moved, pen->normal);
      float slideLength = glm::length(slide);
      if (slideLength > 0.0f)
        push -= slide * (std::min(BodySolver::c_Friction * pen->depth, slideLength) / slideLength);
      MovePoint(states, state, sphere.along, push, pen->normal * pen->depth);
      AlignRod(states, state);
      state.touchingNow = true;
    }
  }
}

// Contacts only push outwards, so the predicted spheres plus their motion
// (and a bone's child's) this sub-step bound everything they can touch.
Aabb ContactReach(const std::vector<BodyState>& states, const BodyState& state) {
  float margin = Vec::Distance(state.position, state.previous) + 0.02f;
  if (state.rodChild >= 0) {
    const BodyState& child = states[static_cast<size_t>(state.rodChild)];
    margin += Vec::Distance(child.position, child.previous);
  }
  Aabb reach{Vector3(Physics::c_Infinity), Vector3(-Physics::c_Infinity)};
  for (const ContactSphere& s : state.spheres) {
    Vector3 c = state.position + state.rotation * s.offset;
    reach.min = glm::min(reach.min, c - Vector3(s.radius + margin));
    reach.max = glm::max(reach.max, c + Vector3(s.radius + margin));
  }
  return reach;
}

void FindNearby(BodyState& state, const std::vector<StaticShape>& statics) {
  for (size_t i = 0; i < statics.size(); ++i)
    if (state.reach.Overlaps(*statics[i].bounds)) state.nearby.push_back(static_cast<int>(i));
}

void Integrate(BodyState& state, float h) {
  Rigidbody& body = *state.body;
  state.velocity += state.acceleration * h;
  state.velocity *= 1.0f / (1.0f + body.Drag() * h);
  state.angularVelocity *= 1.0f / (1.0f + body.AngularDrag() * h);
  state.previous = state.position;
  state.position += state.velocity * h;
  const Vector3& w = state.angularVelocity;
  Quaternion spin(0.0f, w.x, w.y, w.z);
  state.rotation = glm::normalize(state.rotation + spin * state.rotation * (0.5f * h));
  state.touchingNow = false;
  state.pushed = Vec::Zero;
}

void FinishSubStep(BodyState& state, const Quaternion& rotationBefore, float h) {
  state.velocity = (state.position - state.previous) / h;
  // What pushed the body out of a surface (even one it started inside) stops
  // its motion into it, and never throws it off.
  if (Vec::SqrMagnitude(state.pushed) > 0.0f) {
    Vector3 n = Vec::Normalized(state.pushed);
    float away = glm::dot(state.velocity, n);
    if (away > 0.0f) state.velocity -= n * away;
  }
  if (state.touchingNow) {
    state.touching = true;
    state.angularVelocity *= 1.0f / (1.0f + 5.0f * h);  // contacts soak up spin
  }
  float speed = glm::length(state.velocity);
  if (speed > BodySolver::c_MaxSpeed) state.velocity *= BodySolver::c_MaxSpeed / speed;
  if (!IsFinite(state.position) || !IsFinite(state.velocity) || !IsFinite(state.rotation) ||
      !IsFinite(state.angularVelocity)) {
    state.position = state.previous;
    state.rotation = rotationBefore;
    state.velocity = Vec::Zero;
    state.angularVelocity = Vec::Zero;
  }
}

// The static colliders whose bounds the box overlaps, in registration order:
// the broad phase offers every collider the box can reach along the run.
template <class Visit>
void ForEachStaticIn(const Aabb& box, const BodySolver::Colliders& colliders, const std::vector<int>& role,
                     std::vector<uint32_t>& candidates, Visit&& visit) {
  // A box that is not a number somewhere overlaps nothing.
  if (HasNaN(box)) return;
  colliders.near.Candidates(box.min.z, box.max.z, candidates);
  for (uint32_t i : candidates) {
    Collider* collider = colliders.list[i];
    if (role[i] != c_Static || !IsAlive(collider)) continue;
    const Aabb& bounds = collider->Bounds();
    if (box.Overlaps(bounds) && visit(*collider, bounds)) return;
  }
}

int SubStepCount(const std::vector<BodyState>& states, float deltaTime, const auto& hasObstacleWithin) {
  int count = static_cast<int>(std::ceil(deltaTime / BodySolver::c_MaxSubStep));
  for (const BodyState& s : states) {
    if (s.spheres.empty()) continue;
    float smallest = s.spheres.front().radius;
    for (const ContactSphere& c : s.spheres) smallest = std::min(smallest, c.radius);
    float travel = (glm::length(s.velocity) + glm::length(s.acceleration) * deltaTime) * deltaTime;
    // Move at most half the smallest sphere per sub-step, when there is
    // something to hit (a platform falling into the void needs no more).
    int needed = static_cast<int>(std::ceil(travel / (0.5f * std::max(smallest, 0.01f))));
    if (needed > count && hasObstacleWithin(s, travel)) count = needed;
  }
  return std::clamp(count, 1, BodySolver::c_MaxSubSteps);
}

// A state reused for another body this step: everything back to its
// defaults but the contact lists, which keep their storage.
void Reuse(BodyState& state) {
  std::vector<ContactSphere> spheres = std::move(state.spheres);
  std::vector<int> nearby = std::move(state.nearby);
  state = BodyState{};
  spheres.clear();
  nearby.clear();
  state.spheres = std::move(spheres);
  state.nearby = std::move(nearby);
}

}  // namespace

struct BodySolver::Scratch {
  // The simulated bodies in registration order; each keeps its contact
  // lists' storage from step to step.
  std::vector<BodyState> states;
  // States no body needs this step, kept for their lists' storage.
  std::vector<BodyState> spare;
  // Each simulated body's index in states, sorted by body.
  std::vector<std::pair<const Rigidbody*, int>> indexOf;
  std::vector<JointState> joints;
  // This sub-step's static colliders near any body, in registration order.
  std::vector<StaticShape> statics;
  std::vector<uint32_t> candidates;
  // What each registered collider is to the bodies (c_Ignored, c_Static or
  // a state index), and each body collider with its state in registration
  // order, kept while the colliders, their owners, the trigger flags and
  // the simulated bodies stay as they were.
  std::vector<int> role;
  std::vector<std::pair<uint32_t, int>> parts;
  std::vector<const Rigidbody*> simulated;
  // Each joint's body and connected body, kept while the joints, the
  // components and the hierarchy stay as they were.
  std::vector<const RagdollJoint*> endsOf;
  std::vector<std::pair<Rigidbody*, Rigidbody*>> ends;
  unsigned endsStamp = 0;
  uint64_t endsHierarchy = 0;
  uint64_t endsEdits = 0;
  uint64_t roleVersion = 0;
  uint64_t roleEdits = 0;
  bool roleValid = false;
  std::vector<Quaternion> rotationBefore;
  std::vector<size_t> writeOrder;

  static BodyState NewState() {
    BodyState made;
    made.spheres.reserve(BodySolver::c_ReservedSpheres);
    made.nearby.reserve(BodySolver::c_ReservedNearby);
    return made;
  }
  // A state for one more body, with the storage of a spare one when there is one.
  BodyState& AddState() {
    if (spare.empty()) return states.emplace_back(NewState());
    states.push_back(std::move(spare.back()));
    spare.pop_back();
    return states.back();
  }
  // Keeps the first count states; the rest become spares.
  void KeepStates(size_t count) {
    while (states.size() > count) {
      spare.push_back(std::move(states.back()));
      states.pop_back();
    }
  }

  int IndexOf(const Rigidbody* body) const {
    auto it = std::lower_bound(indexOf.begin(), indexOf.end(), body, [](const auto& entry, const Rigidbody* b) {
      return std::less<const Rigidbody*>()(entry.first, b);
    });
    return it != indexOf.end() && it->first == body ? it->second : -1;
  }
};

BodySolver::BodySolver() : m_Scratch(std::make_unique<Scratch>()) {}
BodySolver::~BodySolver() = default;

void BodySolver::Reserve(size_t bodies, size_t jointsIn, size_t colliders) {
  Scratch& scratch = *m_Scratch;
  scratch.states.reserve(bodies);
  scratch.spare.reserve(bodies);
  while (scratch.states.size() + scratch.spare.size() < bodies) scratch.spare.push_back(Scratch::NewState());
  scratch.indexOf.reserve(bodies);
  scratch.rotationBefore.reserve(bodies);
  scratch.writeOrder.reserve(bodies);
  scratch.joints.reserve(jointsIn);
  scratch.endsOf.reserve(jointsIn);
  scratch.ends.reserve(jointsIn);
  scratch.statics.reserve(colliders);
  scratch.candidates.reserve(colliders);
  scratch.role.reserve(colliders);
  scratch.parts.reserve(colliders);
  scratch.simulated.reserve(bodies);
}

Rigidbody* BodySolver::Owners::Find(const GameObject* object) const {
  auto it = std::lower_bound(m_Entries.begin(), m_Entries.end(), object, [](const Entry& entry, const GameObject* o) {
    return std::less<const GameObject*>()(entry.object, o);
  });
  return it != m_Entries.end() && it->object == object ? it->body : nullptr;
}

void BodySolver::FindOwners(const std::vector<Rigidbody*>& bodies, Owners& owners) {
  std::vector<Owners::Entry>& entries = owners.m_Entries;
  entries.clear();
  for (size_t i = 0; i < bodies.size(); ++i)
    if (Rigidbody* body = bodies[i]; IsAlive(body)) entries.push_back({&body->GetGameObject(), body, i});
  std::sort(entries.begin(), entries.end(), [](const Owners::Entry& a, const Owners::Entry& b) {
    if (a.object != b.object) return std::less<const GameObject*>()(a.object, b.object);
    return a.order < b.order;
  });
}

Rigidbody* BodySolver::OwnerOf(const Collider& collider, const Owners& owners) {
  if (owners.Empty()) return nullptr;
  for (const Transform* t = &collider.GetTransform(); t; t = t->Parent())
    if (Rigidbody* body = owners.Find(&t->GetGameObject())) return body;
  return nullptr;
}

void BodySolver::Step(const std::vector<Rigidbody*>& bodies, const std::vector<RagdollJoint*>& jointsIn,
                      const Colliders& colliders, float deltaTime) {
  Scratch& scratch = *m_Scratch;
  std::vector<BodyState>& states = scratch.states;
  size_t count = 0;
  scratch.indexOf.clear();
  for (Rigidbody* body : bodies) {
    if (!IsAlive(body) || !body->IsSimulated()) continue;
    BodyState& s = count == states.size() ? scratch.AddState() : states[count];
    Reuse(s);
    s.body = body;
    const Transform& t = body->GetTransform();
    s.position = t.Position();
    s.rotation = t.Rotation();
    s.velocity = body->m_Velocity;
    s.angularVelocity = body->m_AngularVelocity;
    s.inverseMass = 1.0f / body->m_Mass;
    s.acceleration = body->m_Force * s.inverseMass + (body->m_UseGravity ? Physics::c_Gravity : Vec::Zero);
    s.depth = Depth(t);
    scratch.indexOf.emplace_back(body, static_cast<int>(count));
    ++count;
  }
  scratch.KeepStates(count);
  if (states.empty()) return;
  std::sort(scratch.indexOf.begin(), scratch.indexOf.end(),
            [](const auto& a, const auto& b) { return std::less<const Rigidbody*>()(a.first, b.first); });
  const bool sameBodies = std::equal(states.begin(), states.end(), scratch.simulated.begin(), scratch.simulated.end(),
                                     [](const BodyState& state, const Rigidbody* body) { return state.body == body; });
  if (!scratch.roleValid || !sameBodies || scratch.roleVersion != colliders.version ||
      scratch.roleEdits != Collider::Edits()) {
    scratch.simulated.clear();
    for (const BodyState& state : states) scratch.simulated.push_back(state.body);
    scratch.role.clear();
    scratch.parts.clear();
    for (size_t i = 0; i < colliders.list.size(); ++i) {
      Collider* collider = colliders.list[i];
      int role = c_Ignored;
      if (IsAlive(collider) && !collider->IsTrigger()) role = std::max(scratch.IndexOf(colliders.owners[i]), c_Static);
      scratch.role.push_back(role);
      if (role >= 0) scratch.parts.emplace_back(static_cast<uint32_t>(i), role);
    }
    scratch.roleVersion = colliders.version;
    scratch.roleEdits = Collider::Edits();
    scratch.roleValid = true;
  }

  if (scratch.endsStamp != GameObject::Stamp() || scratch.endsHierarchy != Transform::HierarchyEdits() ||
      scratch.endsEdits != RagdollJoint::Edits() ||
      !std::equal(jointsIn.begin(), jointsIn.end(), scratch.endsOf.begin(), scratch.endsOf.end())) {
    scratch.endsOf.assign(jointsIn.begin(), jointsIn.end());
    scratch.ends.clear();
    for (const RagdollJoint* joint : jointsIn)
      scratch.ends.emplace_back(IsAlive(joint) ? joint->Body() : nullptr,
                                IsAlive(joint) ? joint->ConnectedBody() : nullptr);
    scratch.endsStamp = GameObject::Stamp();
    scratch.endsHierarchy = Transform::HierarchyEdits();
    scratch.endsEdits = RagdollJoint::Edits();
  }
  std::vector<JointState>& joints = scratch.joints;
  joints.clear();
  for (size_t k = 0; k < jointsIn.size(); ++k) {
    RagdollJoint* joint = jointsIn[k];
    if (!IsAlive(joint)) continue;
    Rigidbody* own = scratch.ends[k].first;
    Rigidbody* other = scratch.ends[k].second;
    if (!own || !other || own == other) continue;
    JointState j;
    auto find = [&](Rigidbody* body, JointEnd& end) {
      if (int index = scratch.IndexOf(body); index >= 0)
        end.state = index;
      else
        end.fixed = body->GetTransform().Position();
    };
    find(own, j.child);
    find(other, j.parent);
    if (j.child.state < 0 && j.parent.state < 0) continue;
    Vector3 childAt = EndPosition(states, j.child), parentAt = EndPosition(states, j.parent);
    if (joint->m_Distance < 0.0f) joint->m_Distance = Vec::Distance(childAt, parentAt);
    j.distance = joint->m_Distance;
    if (j.child.state >= 0 && j.parent.state >= 0) {
      BodyState& parent = states[static_cast<size_t>(j.parent.state)];
      if (parent.rodChild < 0 && Vec::SqrMagnitude(childAt - parentAt) > 1e-12f) {
        parent.rodChild = j.child.state;
        parent.rodAxis = glm::conjugate(parent.rotation) * Vec::Normalized(childAt - parentAt);
      }
    }
    joints.push_back(j);
  }

  // Colliders of simulated bodies become their contact spheres; the rest hold still.
  for (const auto& [index, owner] : scratch.parts) {
    Collider* collider = colliders.list[index];
    if (!IsAlive(collider)) continue;
    BodyState& state = states[static_cast<size_t>(owner)];
    Vector3 rodEnd = state.rodChild >= 0 ? states[static_cast<size_t>(state.rodChild)].position : state.position;
    AddContactSpheres(state, collider->WorldShape(), rodEnd);
  }

  // Whether anything static lies within the distance the body can cover this frame.
  auto hasObstacleWithin = [&](const BodyState& state, float travel) {
    Aabb reach{Vector3(Physics::c_Infinity), Vector3(-Physics::c_Infinity)};
    for (const ContactSphere& s : state.spheres) {
      Vector3 c = state.position + state.rotation * s.offset;
      reach.min = glm::min(reach.min, c - Vector3(s.radius + travel));
      reach.max = glm::max(reach.max, c + Vector3(s.radius + travel));
    }
    bool found = false;
    ForEachStaticIn(reach, colliders, scratch.role, scratch.candidates, [&](const Collider&, const Aabb&) {
      found = true;
      return true;
    });
    return found;
  };
  std::vector<StaticShape>& statics = scratch.statics;
  const int subSteps = SubStepCount(states, deltaTime, hasObstacleWithin);
  const float h = deltaTime / static_cast<float>(subSteps);
  std::vector<Quaternion>& rotationBefore = scratch.rotationBefore;
  rotationBefore.resize(states.size());
  for (int step = 0; step < subSteps; ++step) {
    for (size_t i = 0; i < states.size(); ++i) {
      rotationBefore[i] = states[i].rotation;
      Integrate(states[i], h);
    }
    // The statics near any body, then each body's own from those.
    Aabb near{Vector3(Physics::c_Infinity), Vector3(-Physics::c_Infinity)};
    for (BodyState& s : states) {
      s.nearby.clear();
      if (s.spheres.empty()) continue;
      s.reach = ContactReach(states, s);
      if (HasNaN(s.reach)) continue;
      near.min = glm::min(near.min, s.reach.min);
      near.max = glm::max(near.max, s.reach.max);
    }
    statics.clear();
    ForEachStaticIn(near, colliders, scratch.role, scratch.candidates, [&](const Collider& c, const Aabb& bounds) {
      statics.push_back({&c.WorldShape(), &bounds});
      return false;
    });
    for (BodyState& s : states)
      if (!s.spheres.empty()) FindNearby(s, statics);
    for (int iteration = 0; iteration < c_Iterations; ++iteration) {
      for (const JointState& j : joints) SolveJoint(states, j);
      for (BodyState& s : states) AlignRod(states, s);
      for (BodyState& s : states) SolveContacts(states, s, statics);
    }
    for (size_t i = 0; i < states.size(); ++i) FinishSubStep(states[i], rotationBefore[i], h);
  }

  // Parents first: a child's world pose is set after its parent has moved.
  // Equal depths keep registration order (a stable sort, without the buffer
  // std::stable_sort would allocate).
  std::vector<size_t>& writeOrder = scratch.writeOrder;
  writeOrder.resize(states.size());
  for (size_t i = 0; i < writeOrder.size(); ++i) writeOrder[i] = i;
  std::sort(writeOrder.begin(), writeOrder.end(), [&](size_t a, size_t b) {
    return states[a].depth != states[b].depth ? states[a].depth < states[b].depth : a < b;
  });
  for (size_t i : writeOrder) {
    const BodyState& s = states[i];
    Rigidbody& body = *s.body;
    body.GetTransform().SetPosition(s.position);
    body.GetTransform().SetRotation(s.rotation);
    body.m_Velocity = s.velocity;
    body.m_AngularVelocity = s.angularVelocity;
    body.m_Force = Vec::Zero;
    body.m_Touching = s.touching;
  }
}

}  // namespace engine
