#include "engine/BodySolver.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "engine/Collider.h"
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
  int rodChild = -1;        // the first jointed child that is simulated too
  Vector3 rodAxis{0.0f};    // the direction to it, in this body's frame
  int depth = 0;            // parents first when writing poses back
  // The sum of this sub-step's contact pushes: contacts do not bounce, so no
  // velocity may be left along it.
  Vector3 pushed{0.0f};
  bool touching = false;
  bool touchingNow = false;
};

struct StaticShape {
  Shape shape;
  Aabb bounds;
};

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

bool IsFinite(const Vector3& _V) { return std::isfinite(_V.x) && std::isfinite(_V.y) && std::isfinite(_V.z); }
bool IsFinite(const Quaternion& _Q) {
  return std::isfinite(_Q.w) && std::isfinite(_Q.x) && std::isfinite(_Q.y) && std::isfinite(_Q.z);
}

int Depth(const Transform& _Transform) {
  int depth = 0;
  for (const Transform* t = _Transform.Parent(); t; t = t->Parent()) ++depth;
  return depth;
}

void AddSphere(BodyState& _State, const Vector3& _World, float _Radius, const Vector3& _RodEnd) {
  Vector3 offset = _World - _State.position;
  float along = 0.0f;
  if (_State.rodChild >= 0) {
    Vector3 bone = _RodEnd - _State.position;
    float length2 = glm::dot(bone, bone);
    if (length2 > 1e-12f) along = Mathf::Clamp01(glm::dot(offset, bone) / length2);
  }
  _State.spheres.push_back({glm::conjugate(_State.rotation) * offset, _Radius, along});
}

// The spheres that stand in for a collider of a dynamic body.
void AddContactSpheres(BodyState& _State, const Shape& _Shape, const Vector3& _RodEnd) {
  switch (_Shape.kind) {
    case Shape::Kind::SPHERE: AddSphere(_State, _Shape.center, _Shape.radius, _RodEnd); break;
    case Shape::Kind::CAPSULE: {
      float length = Vec::Distance(_Shape.a, _Shape.b);
      int gaps = _Shape.radius > 0.0f ? std::clamp(static_cast<int>(std::ceil(length / _Shape.radius)), 1, 8) : 1;
      for (int i = 0; i <= gaps; ++i)
        AddSphere(_State, Vec::LerpUnclamped(_Shape.a, _Shape.b, static_cast<float>(i) / static_cast<float>(gaps)),
                  _Shape.radius, _RodEnd);
      break;
    }
    case Shape::Kind::BOX: {
      const Vector3& h = _Shape.halfExtents;
      float r = std::min({h.x, h.y, h.z});
      Vector3 inset = h - Vector3(r);
      int count[3];
      for (int i = 0; i < 3; ++i)
        count[i] = inset[i] > 1e-6f ? std::clamp(static_cast<int>(std::ceil(inset[i] / std::max(r, 1e-3f))) + 1, 2, 4)
                                    : 1;
      auto at = [&](int _Axis, int _I) {
        return count[_Axis] == 1 ? 0.0f
                                 : -inset[_Axis] + 2.0f * inset[_Axis] * static_cast<float>(_I) /
                                                       static_cast<float>(count[_Axis] - 1);
      };
      for (int x = 0; x < count[0]; ++x)
        for (int y = 0; y < count[1]; ++y)
          for (int z = 0; z < count[2]; ++z)
            AddSphere(_State, _Shape.center + _Shape.rotation * Vector3(at(0, x), at(1, y), at(2, z)), r, _RodEnd);
      break;
    }
  }
}

Vector3 EndPosition(const std::vector<BodyState>& _States, const JointEnd& _End) {
  return _End.state >= 0 ? _States[static_cast<size_t>(_End.state)].position : _End.fixed;
}

float EndWeight(const std::vector<BodyState>& _States, const JointEnd& _End) {
  return _End.state >= 0 ? _States[static_cast<size_t>(_End.state)].inverseMass : 0.0f;
}

void SolveJoint(std::vector<BodyState>& _States, const JointState& _Joint) {
  Vector3 pc = EndPosition(_States, _Joint.child), pp = EndPosition(_States, _Joint.parent);
  float wc = EndWeight(_States, _Joint.child), wp = EndWeight(_States, _Joint.parent);
  Vector3 d = pc - pp;
  float len = glm::length(d);
  if (len < 1e-6f || wc + wp <= 0.0f) return;
  Vector3 correction = d * ((len - _Joint.distance) / (len * (wc + wp)));
  if (_Joint.child.state >= 0) _States[static_cast<size_t>(_Joint.child.state)].position -= correction * wc;
  if (_Joint.parent.state >= 0) _States[static_cast<size_t>(_Joint.parent.state)].position += correction * wp;
}

// A bone turns so that its axis points at its jointed child again.
void AlignRod(std::vector<BodyState>& _States, BodyState& _State) {
  if (_State.rodChild < 0) return;
  Vector3 now = _States[static_cast<size_t>(_State.rodChild)].position - _State.position;
  Vector3 was = _State.rotation * _State.rodAxis;
  if (Vec::SqrMagnitude(now) < 1e-12f) return;
  Quaternion turn = Rot::FromToRotation(was, now);
  if (IsFinite(turn)) _State.rotation = glm::normalize(turn * _State.rotation);
}

// Moves the point at _Along of the way from the body to its rod child by
// _Delta, sharing the move by the two ends' inverse masses; _Push is the
// contact's push-out, recorded on both.
void MovePoint(std::vector<BodyState>& _States, BodyState& _State, float _Along, const Vector3& _Delta,
               const Vector3& _Push) {
  if (_State.rodChild < 0 || _Along <= 0.0f) {
    _State.position += _Delta;
    _State.pushed += _Push;
    return;
  }
  BodyState& child = _States[static_cast<size_t>(_State.rodChild)];
  float wa = _State.inverseMass * (1.0f - _Along), wb = child.inverseMass * _Along;
  float denominator = wa * (1.0f - _Along) + wb * _Along;
  if (denominator <= 0.0f) return;
  _State.position += _Delta * (wa / denominator);
  _State.pushed += _Push * (wa / denominator);
  child.position += _Delta * (wb / denominator);
  child.pushed += _Push * (wb / denominator);
  child.touchingNow = true;
}

Vector3 PointPrevious(const std::vector<BodyState>& _States, const BodyState& _State, const ContactSphere& _Sphere,
                      const Vector3& _Now) {
  Vector3 moved = _State.position - _State.previous;
  if (_State.rodChild >= 0) {
    const BodyState& child = _States[static_cast<size_t>(_State.rodChild)];
    moved = Vec::LerpUnclamped(moved, child.position - child.previous, _Sphere.along);
  }
  return _Now - moved;
}

void SolveContacts(std::vector<BodyState>& _States, BodyState& _State, const std::vector<StaticShape>& _Statics) {
  for (const ContactSphere& sphere : _State.spheres) {
    for (int index : _State.nearby) {
      Vector3 c = _State.position + _State.rotation * sphere.offset;
      auto pen = _Statics[static_cast<size_t>(index)].shape.PushOut(c, sphere.radius);
      if (!pen) continue;
      Vector3 push = pen->normal * pen->depth;
      // Friction: take back sliding of up to mu times the push.
      Vector3 moved = c + push - PointPrevious(_States, _State, sphere, c);
      Vector3 slide = moved - pen->normal * glm::dot(moved, pen->normal);
      float slideLength = glm::length(slide);
      if (slideLength > 0.0f) push -= slide * (std::min(BodySolver::c_Friction * pen->depth, slideLength) / slideLength);
      MovePoint(_States, _State, sphere.along, push, pen->normal * pen->depth);
      AlignRod(_States, _State);
      _State.touchingNow = true;
    }
  }
}

void FindNearby(const std::vector<BodyState>& _States, BodyState& _State, const std::vector<StaticShape>& _Statics) {
  _State.nearby.clear();
  if (_State.spheres.empty()) return;
  // Contacts only push outwards, so the predicted spheres plus their motion
  // (and a bone's child's) this sub-step bound everything they can touch.
  float margin = Vec::Distance(_State.position, _State.previous) + 0.02f;
  if (_State.rodChild >= 0) {
    const BodyState& child = _States[static_cast<size_t>(_State.rodChild)];
    margin += Vec::Distance(child.position, child.previous);
  }
  Aabb reach{Vector3(Physics::c_Infinity), Vector3(-Physics::c_Infinity)};
  for (const ContactSphere& s : _State.spheres) {
    Vector3 c = _State.position + _State.rotation * s.offset;
    reach.min = glm::min(reach.min, c - Vector3(s.radius + margin));
    reach.max = glm::max(reach.max, c + Vector3(s.radius + margin));
  }
  for (size_t i = 0; i < _Statics.size(); ++i)
    if (reach.Overlaps(_Statics[i].bounds)) _State.nearby.push_back(static_cast<int>(i));
}

void Integrate(BodyState& _State, float _H) {
  Rigidbody& body = *_State.body;
  _State.velocity += _State.acceleration * _H;
  _State.velocity *= 1.0f / (1.0f + body.Drag() * _H);
  _State.angularVelocity *= 1.0f / (1.0f + body.AngularDrag() * _H);
  _State.previous = _State.position;
  _State.position += _State.velocity * _H;
  const Vector3& w = _State.angularVelocity;
  Quaternion spin(0.0f, w.x, w.y, w.z);
  _State.rotation = glm::normalize(_State.rotation + spin * _State.rotation * (0.5f * _H));
  _State.touchingNow = false;
  _State.pushed = Vec::Zero;
}

void FinishSubStep(BodyState& _State, const Quaternion& _RotationBefore, float _H) {
  _State.velocity = (_State.position - _State.previous) / _H;
  // What pushed the body out of a surface (even one it started inside) stops
  // its motion into it, and never throws it off.
  if (Vec::SqrMagnitude(_State.pushed) > 0.0f) {
    Vector3 n = Vec::Normalized(_State.pushed);
    float away = glm::dot(_State.velocity, n);
    if (away > 0.0f) _State.velocity -= n * away;
  }
  if (_State.touchingNow) {
    _State.touching = true;
    _State.angularVelocity *= 1.0f / (1.0f + 5.0f * _H);  // contacts soak up spin
  }
  float speed = glm::length(_State.velocity);
  if (speed > BodySolver::c_MaxSpeed) _State.velocity *= BodySolver::c_MaxSpeed / speed;
  if (!IsFinite(_State.position) || !IsFinite(_State.velocity) || !IsFinite(_State.rotation) ||
      !IsFinite(_State.angularVelocity)) {
    _State.position = _State.previous;
    _State.rotation = _RotationBefore;
    _State.velocity = Vec::Zero;
    _State.angularVelocity = Vec::Zero;
  }
}

// Whether anything static lies within the distance the body can cover this frame.
bool HasObstacleWithin(const BodyState& _State, const std::vector<StaticShape>& _Statics, float _Travel) {
  Aabb reach{Vector3(Physics::c_Infinity), Vector3(-Physics::c_Infinity)};
  for (const ContactSphere& s : _State.spheres) {
    Vector3 c = _State.position + _State.rotation * s.offset;
    reach.min = glm::min(reach.min, c - Vector3(s.radius + _Travel));
    reach.max = glm::max(reach.max, c + Vector3(s.radius + _Travel));
  }
  return std::any_of(_Statics.begin(), _Statics.end(),
                     [&](const StaticShape& _Static) { return reach.Overlaps(_Static.bounds); });
}

int SubStepCount(const std::vector<BodyState>& _States, const std::vector<StaticShape>& _Statics, float _DeltaTime) {
  int count = static_cast<int>(std::ceil(_DeltaTime / BodySolver::c_MaxSubStep));
  for (const BodyState& s : _States) {
    if (s.spheres.empty()) continue;
    float smallest = s.spheres.front().radius;
    for (const ContactSphere& c : s.spheres) smallest = std::min(smallest, c.radius);
    float travel = (glm::length(s.velocity) + glm::length(s.acceleration) * _DeltaTime) * _DeltaTime;
    // Move at most half the smallest sphere per sub-step, when there is
    // something to hit (a platform falling into the void needs no more).
    int needed = static_cast<int>(std::ceil(travel / (0.5f * std::max(smallest, 0.01f))));
    if (needed > count && HasObstacleWithin(s, _Statics, travel)) count = needed;
  }
  return std::clamp(count, 1, BodySolver::c_MaxSubSteps);
}

// A state reused for another body this step: everything back to its
// defaults but the contact lists, which keep their storage.
void Reuse(BodyState& _State) {
  std::vector<ContactSphere> spheres = std::move(_State.spheres);
  std::vector<int> nearby = std::move(_State.nearby);
  _State = BodyState{};
  spheres.clear();
  nearby.clear();
  _State.spheres = std::move(spheres);
  _State.nearby = std::move(nearby);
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
  std::vector<StaticShape> statics;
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
  // Keeps the first _Count states; the rest become spares.
  void KeepStates(size_t _Count) {
    while (states.size() > _Count) {
      spare.push_back(std::move(states.back()));
      states.pop_back();
    }
  }

  int IndexOf(const Rigidbody* _Body) const {
    auto it = std::lower_bound(indexOf.begin(), indexOf.end(), _Body, [](const auto& _Entry, const Rigidbody* _B) {
      return std::less<const Rigidbody*>()(_Entry.first, _B);
    });
    return it != indexOf.end() && it->first == _Body ? it->second : -1;
  }
};

BodySolver::BodySolver() : m_Scratch(std::make_unique<Scratch>()) {}
BodySolver::~BodySolver() = default;

void BodySolver::Reserve(size_t _Bodies, size_t _Joints, size_t _Colliders) {
  Scratch& scratch = *m_Scratch;
  scratch.states.reserve(_Bodies);
  scratch.spare.reserve(_Bodies);
  while (scratch.states.size() + scratch.spare.size() < _Bodies) scratch.spare.push_back(Scratch::NewState());
  scratch.indexOf.reserve(_Bodies);
  scratch.rotationBefore.reserve(_Bodies);
  scratch.writeOrder.reserve(_Bodies);
  scratch.joints.reserve(_Joints);
  scratch.statics.reserve(_Colliders);
}

Rigidbody* BodySolver::Owners::Find(const GameObject* _Object) const {
  auto it = std::lower_bound(m_Entries.begin(), m_Entries.end(), _Object, [](const Entry& _Entry, const GameObject* _O) {
    return std::less<const GameObject*>()(_Entry.object, _O);
  });
  return it != m_Entries.end() && it->object == _Object ? it->body : nullptr;
}

void BodySolver::FindOwners(const std::vector<Rigidbody*>& _Bodies, Owners& _Owners) {
  std::vector<Owners::Entry>& entries = _Owners.m_Entries;
  entries.clear();
  for (size_t i = 0; i < _Bodies.size(); ++i)
    if (Rigidbody* body = _Bodies[i]; IsAlive(body)) entries.push_back({&body->GetGameObject(), body, i});
  std::sort(entries.begin(), entries.end(), [](const Owners::Entry& _A, const Owners::Entry& _B) {
    if (_A.object != _B.object) return std::less<const GameObject*>()(_A.object, _B.object);
    return _A.order < _B.order;
  });
}

Rigidbody* BodySolver::OwnerOf(const Collider& _Collider, const Owners& _Owners) {
  if (_Owners.Empty()) return nullptr;
  for (const Transform* t = &_Collider.GetTransform(); t; t = t->Parent())
    if (Rigidbody* body = _Owners.Find(&t->GetGameObject())) return body;
  return nullptr;
}

void BodySolver::Step(const std::vector<Rigidbody*>& _Bodies, const std::vector<RagdollJoint*>& _Joints,
                      const std::vector<Collider*>& _Colliders, const Owners& _Owners, float _DeltaTime) {
  Scratch& scratch = *m_Scratch;
  std::vector<BodyState>& states = scratch.states;
  size_t count = 0;
  scratch.indexOf.clear();
  for (Rigidbody* body : _Bodies) {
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
  std::sort(scratch.indexOf.begin(), scratch.indexOf.end(), [](const auto& _A, const auto& _B) {
    return std::less<const Rigidbody*>()(_A.first, _B.first);
  });

  std::vector<JointState>& joints = scratch.joints;
  joints.clear();
  for (RagdollJoint* joint : _Joints) {
    if (!IsAlive(joint)) continue;
    Rigidbody* own = joint->Body();
    Rigidbody* other = joint->ConnectedBody();
    if (!own || !other || own == other) continue;
    JointState j;
    auto find = [&](Rigidbody* _Body, JointEnd& _End) {
      if (int index = scratch.IndexOf(_Body); index >= 0)
        _End.state = index;
      else
        _End.fixed = _Body->GetTransform().Position();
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
  std::vector<StaticShape>& statics = scratch.statics;
  statics.clear();
  for (Collider* collider : _Colliders) {
    if (!IsAlive(collider) || collider->IsTrigger()) continue;
    Shape shape = collider->WorldShape();
    const int owner = scratch.IndexOf(OwnerOf(*collider, _Owners));
    if (owner < 0) {
      statics.push_back({shape, shape.Bounds()});
      continue;
    }
    BodyState& state = states[static_cast<size_t>(owner)];
    Vector3 rodEnd = state.rodChild >= 0 ? states[static_cast<size_t>(state.rodChild)].position : state.position;
    AddContactSpheres(state, shape, rodEnd);
  }

  const int subSteps = SubStepCount(states, statics, _DeltaTime);
  const float h = _DeltaTime / static_cast<float>(subSteps);
  std::vector<Quaternion>& rotationBefore = scratch.rotationBefore;
  rotationBefore.resize(states.size());
  for (int step = 0; step < subSteps; ++step) {
    for (size_t i = 0; i < states.size(); ++i) {
      rotationBefore[i] = states[i].rotation;
      Integrate(states[i], h);
    }
    for (BodyState& s : states) FindNearby(states, s, statics);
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
  std::sort(writeOrder.begin(), writeOrder.end(), [&](size_t _A, size_t _B) {
    return states[_A].depth != states[_B].depth ? states[_A].depth < states[_B].depth : _A < _B;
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
