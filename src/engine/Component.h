#pragma once
// Component: a behaviour attached to a GameObject, driven by the frame loop.
//
// Lifecycle, in the order the engine calls it:
//   Awake        creation step; runs inside the call that creates the object
//                (for a loaded scene or a template: after every object of it
//                exists and every authored field is set)
//   OnEnable     each time the component becomes active and enabled
//   Start        first-run step, before the component's first frame
//   Update       once per frame
//   LateUpdate   once per frame, after the routine steps
//   OnDisable    each time it stops being active and enabled
//   OnDestroy    destruction step
// Awake waits for the first activation when the object starts inactive.
//
// Routines (see Routine.h) and timed calls belong to a component and end
// with it.

#include <functional>
#include <string>
#include <typeinfo>

#include "engine/ComponentClass.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class Collider;
class Fields;
class GameObject;
class Transform;

class Component : public Object {
public:
  Component() = default;
  ~Component() override = default;

  GameObject& GetGameObject() const { return *m_GameObject; }
  // False only for a component made on its own, outside any object (a label
  // measured in a test).
  bool IsAttached() const { return m_GameObject != nullptr; }
  // After a change to a field that decides how the object looks or lays out:
  // marks its transform, so what is kept for it is worked out again.
  void MarkTransformChanged();
  Transform& GetTransform() const;
  const std::string& Name() const;

  bool IsEnabled() const { return m_Enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // This component as a T (its class or a base of it), or nullptr; no
  // dynamic_cast after the first question per class.
  template <class T>
  T* As() {
    return Class().Cast<T>(this);
  }
  template <class T>
  const T* As() const {
    return Class().Cast<T>(this);
  }
  template <class T>
  bool Is() const {
    return Class().Is<T>(this);
  }
  ComponentClass& Class() const {
    if (!m_Class) m_Class = &ComponentClass::Of(*this);
    return *m_Class;
  }

  // --- Routines and timed calls ---
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineHandle handle) const;
  void Invoke(std::function<void()> call, float seconds);
  void CancelInvokes();
  bool IsInvoking() const;

  // Authored fields, read from templates and scenes (see Fields.h).
  virtual void Describe(Fields& fields);

  // --- Lifecycle (called by the engine) ---
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The defaults tell the world this class has no per-frame step, so it stops
  // calling them: an override does its own work and never calls these.
  virtual void Update() { m_NoUpdate = true; }
  virtual void LateUpdate() { m_NoLateUpdate = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  // Going to the background (true) and back (false).
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  // Trigger contacts between this object's colliders and others.
  virtual void OnTriggerEnter(Collider& other) { (void)other; }
  virtual void OnTriggerExit(Collider& other) { (void)other; }

private:
  friend class GameObject;
  friend class World;

  GameObject* m_GameObject = nullptr;
  mutable ComponentClass* m_Class = nullptr;
  bool m_Enabled = true;
  bool m_Awoken = false;
  bool m_Started = false;
  bool m_EnabledCalled = false;  // OnEnable ran without a matching OnDisable
  bool m_PendingDestroy = false;
  bool m_InCreationGroup = false;  // Awake waits for the end of its group
  bool m_StartQueued = false;
  bool m_NoUpdate = false;
  bool m_NoLateUpdate = false;

  void Kill() { MarkDestroyed(); }
};

}  // namespace engine

#include "engine/GameObject.h"

namespace engine {
template <class T>
T* CastComponent(Component* component) {
  return component->As<T>();
}
template <class T>
T* Component::GetComponent() const {
  return m_GameObject->GetComponent<T>();
}
// Asked for by every component in every frame step: kept inline.
inline Transform& Component::GetTransform() const { return m_GameObject->GetTransform(); }
inline bool Component::IsActiveAndEnabled() const {
  return m_Enabled && m_GameObject != nullptr && m_GameObject->ActiveInHierarchy() && IsAlive();
}
}  // namespace engine
