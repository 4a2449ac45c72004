#pragma once
// World: every object of the running app, and the scene they were loaded from.
//
//   CreateGameObject(name, parent)      a new empty object
//   Destroy(object) / DestroyImmediate  at the end of the frame / at once
//   DontDestroyOnLoad(object)           survives scene loads
//   FindObjectOfType<T>()               first active object with a T, in creation order
//   CountObjectsOfType<T>()             how many active objects carry a T
//   ForEachObjectOfType<T>(f)           f(T&) for each, building no list (per frame)
//   LoadScene(name | build index)       takes effect at the end of the frame
//   BeginCreation / EndCreation         groups creations so that every Awake
//                                       runs after the whole group exists
//
// The frame loop (App) drives RunStarts, RunUpdates, RunLateUpdates and
// EndFrame; nothing else should call them.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/RoutineScheduler.h"

namespace engine {

class World {
public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world of the running app (one at a time).
  static World& Current();
  static bool HasCurrent();

  // --- Objects ---
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  void DestroyImmediate(GameObject* object);
  void DestroyImmediate(Component* component);
  void DontDestroyOnLoad(GameObject* object);

  template <class T>
  T* FindObjectOfType() const {
    for (Component* c : ListOf<T>())
      if (IsFindable(*c)) return c->As<T>();
    return nullptr;
  }
  template <class T>
  int CountObjectsOfType() const {
    int count = 0;
    for (Component* c : ListOf<T>())
      if (IsFindable(*c)) ++count;
    return count;
  }
  // The same as FindObjectsOfType without the list: what a frame loop uses.
  template <class T, class F>
  void ForEachObjectOfType(F&& visit) const {
    // Asked again each step: a visit may make the list of another class.
    for (size_t i = 0; i < ListOf<T>().size(); ++i)
      if (Component* c = ListOf<T>()[i]; IsFindable(*c)) visit(*c->As<T>());
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (Component* c : ListOf<T>())
      if (IsFindable(*c)) out.push_back(c->As<T>());
    return out;
  }
  // The first active object with this name.
  GameObject* Find(std::string_view name) const;
  // Objects without a parent, in creation order.
  std::vector<GameObject*> RootObjects() const;
  int ObjectCount() const;

  // --- Grouped creation (templates, scenes) ---
  void BeginCreation();
  void EndCreation();

  // --- Scenes ---
  using SceneBuilder = std::function<void(World&)>;
  // Registers a scene by name; the build order gives scenes their index.
  void RegisterScene(const std::string& name, SceneBuilder builder);
  void SetBuildOrder(std::vector<std::string> names);
  void LoadScene(const std::string& name);
  void LoadScene(int buildIndex);
  // Loads now, outside the frame loop (start-up, tests).
  bool LoadSceneNow(const std::string& name);
  const std::string& ActiveSceneName() const { return m_ActiveScene; }
  int ActiveSceneIndex() const;
  bool HasScene(const std::string& name) const;

  RoutineScheduler& Routines() { return m_Routines; }

  // --- Frame steps (App only) ---
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void EndFrame();
  // Tells every component the app is quitting, then tears the world down.
  void Shutdown();
  void BroadcastPause(bool paused);

private:
  friend class GameObject;
  friend class Component;

  bool IsFindable(const Component& component) const {
    return component.IsAlive() && component.m_GameObject->ActiveInHierarchy();
  }
  bool IsCreating() const { return m_CreationDepth > 0; }

  // Every component of one class (or derived), in creation order: made on
  // the first question about the class, then kept as components come and go.
  struct TypeList {
    bool (*is)(const Component&) = nullptr;  // null until the list is made
    std::vector<Component*> items;
  };
  template <class T>
  static bool IsOfType(const Component& component) {
    return component.Is<T>();
  }
  template <class T>
  const std::vector<Component*>& ListOf() const {
    const TypeId id = TypeIdOf<T>();
    if (id < m_TypeLists.size() && m_TypeLists[id].is) return m_TypeLists[id].items;
    return MakeTypeList(id, &IsOfType<T>);
  }
  const std::vector<Component*>& MakeTypeList(TypeId id, bool (*is)(const Component&)) const;
  // The kept lists a concrete class belongs to: a class's answer never
  // changes, so a new component asks only about lists made since the last
  // one of its class came.
  struct ClassLists {
    size_t checked = 0;  // how many of m_KeptTypeLists were asked about
    std::vector<TypeId> ids;
  };
  void AddToTypeLists(Component* component);

  void Register(Component* component);
  // Runs Awake/OnEnable as the object's activity allows.
  void Wake(Component& component);
  void Activate(Component& component);
  void Deactivate(Component& component);
  void OnObjectActivityChanged(GameObject& object);
  void DestroyObjectTree(GameObject& object);
  void DestroyComponentNow(Component& component);
  void PerformSceneLoad(const std::string& name);
  void CompactLists();

  std::vector<std::unique_ptr<GameObject>> m_Objects;  // nullptr holes until the end of frame
  std::vector<Component*> m_Components;                // creation order
  // By TypeId, with room for every class the game asks about, so the first
  // question about a class during play (often one with no component in the
  // scene) allocates nothing.
  static constexpr size_t c_ReservedTypeLists = 512;
  static constexpr size_t c_ReservedTypeListItems = 4;
  mutable std::vector<TypeList> m_TypeLists;
  mutable std::vector<TypeId> m_KeptTypeLists;
  static constexpr size_t c_ReservedClassLists = 512;
  std::vector<ClassLists> m_ClassLists;  // by ComponentClass::Index
  // The components whose classes may have a per-frame step, in creation order.
  std::vector<Component*> m_Updating;
  std::vector<Component*> m_LateUpdating;
  std::vector<Component*> m_PendingStart;
  std::vector<Component*> m_StartingNow;  // RunStarts' pass over m_PendingStart
  bool m_StartsDue = false;               // something in m_PendingStart may start now
  std::vector<Component*> m_CreatedInGroup;
  std::vector<std::vector<Component*>> m_GroupSpares;  // emptied groups, for EndCreation
  static constexpr size_t c_ReservedDeadObjects = 1024;
  std::vector<std::unique_ptr<GameObject>> m_DeadObjects;
  std::vector<std::unique_ptr<Component>> m_DeadComponents;
  std::vector<GameObject*> m_DestroyQueue;
  std::vector<Component*> m_ComponentDestroyQueue;
  std::vector<GameObject*> m_DestroyingNow;  // EndFrame's pass over m_DestroyQueue
  std::vector<Component*> m_ComponentsDestroyingNow;
  int m_CreationDepth = 0;
  bool m_HasDeadComponents = false;

  struct SceneEntry {
    std::string name;
    SceneBuilder builder;
  };
  std::vector<SceneEntry> m_Scenes;
  std::vector<std::string> m_BuildOrder;
  std::string m_ActiveScene;
  std::optional<std::string> m_PendingScene;

  RoutineScheduler m_Routines;
  bool m_ShuttingDown = false;
};

}  // namespace engine
