#pragma once
// GameObject: a named node of the scene with a Transform and components.
//
//   AddComponent<T>()        creates T; its Awake runs inside this call
//   GetComponent<T>()        the first component of class T (or derived)
//   GetComponentInChildren / GetComponentsInChildren / GetComponentInParent
//   SetActive / ActiveSelf / ActiveInHierarchy
//   Layer (0..31, named in Physics.h) and Tag
//
// Objects are owned by the World; create them with World::CreateGameObject or
// from a template, and end them with World::Destroy.

#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Transform.h"

namespace engine {

class Component;
class World;

// Component::As<T>, reachable before Component is complete.
template <class T>
T* CastComponent(Component* component);

class GameObject final : public Object {
public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  const std::string& Name() const { return m_Name; }
  void SetName(std::string name) { m_Name = std::move(name); }
  Transform& GetTransform() { return m_Transform; }
  const Transform& GetTransform() const { return m_Transform; }
  World& GetWorld() const { return *m_World; }

  int Layer() const { return m_Layer; }
  void SetLayer(int layer) { m_Layer = layer; }
  const std::string& Tag() const { return m_Tag; }
  void SetTag(std::string tag) { m_Tag = std::move(tag); }

  bool ActiveSelf() const { return m_ActiveSelf; }
  bool ActiveInHierarchy() const { return m_ActiveInHierarchy; }
  void SetActive(bool active);

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  // Adopts an already constructed component (the template loader's path).
  Component* AddComponent(std::unique_ptr<Component> component);
  // Room for count components in all, for a creator that knows how many come.
  void ReserveComponents(size_t count);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : m_Components)
      if (T* t = CastComponent<T>(c.get()); t && IsLive(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_Components)
      if (T* t = CastComponent<T>(c.get()); t && IsLive(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !m_ActiveInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : m_Transform.Children())
      if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &m_Transform; t; t = t->Parent())
      if (T* c = t->GetGameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }

  bool IsPersistent() const { return m_Persistent; }

  // State derived from this object's components and those of its ancestors
  // (the canvas groups' combined effect), kept until anything it could
  // depend on changes: a stamp other than Stamp() means stale.
  struct DerivedGroupState {
    unsigned stamp = 0;
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  DerivedGroupState& GroupCache() const { return m_GroupCache; }
  // Moves on with every re-parent, component added, enabled, disabled or
  // destroyed, and every change to a canvas group.
  static unsigned Stamp() { return s_Stamp; }
  static void Touch() { ++s_Stamp; }

private:
  friend class Transform;
  friend class World;

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !m_ActiveInHierarchy) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : m_Transform.Children()) child->GetGameObject().CollectInChildren<T>(out, includeInactive);
  }

  static bool IsLive(const Component* component);
  void Attach(std::unique_ptr<Component> component);
  // Called by Transform after a re-parent: the parent's activity may differ.
  void OnHierarchyChanged(bool wasActiveInHierarchy);
  void RefreshActiveInHierarchy();
  void Kill() { MarkDestroyed(); }

  World* m_World;
  std::string m_Name;
  Transform m_Transform;
  std::vector<std::unique_ptr<Component>> m_Components;
  std::string m_Tag;
  int m_Layer = 0;
  bool m_ActiveSelf = true;
  bool m_ActiveInHierarchy = true;
  bool m_Persistent = false;
  bool m_PendingDestroy = false;
  size_t m_WorldIndex = 0;
  mutable DerivedGroupState m_GroupCache;
  static inline unsigned s_Stamp = 1;
};

}  // namespace engine
