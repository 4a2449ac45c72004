#include "engine/World.h"

#include <algorithm>
#include <array>
#include <span>

#include "engine/Log.h"

namespace engine {
namespace {
// The world constructed last; a newer world replaces it, and destroying an older one leaves it
// alone.
World* s_Current = nullptr;
}

// Room for a big tree dying in one frame (the clones, a ragdoll, a level's
// end) without the list growing mid-play.
World::World() {
  s_Current = this;
  m_DeadObjects.reserve(c_ReservedDeadObjects);
  m_TypeLists.resize(c_ReservedTypeLists);
  for (TypeList& list : m_TypeLists) list.items.reserve(c_ReservedTypeListItems);
  m_KeptTypeLists.reserve(c_ReservedTypeLists);
  m_ClassLists.reserve(c_ReservedClassLists);
}

World::~World() {
  // Runs while s_Current is still set, so quit and destroy callbacks can still reach this world
  // through Current().
  Shutdown();
  if (s_Current == this) s_Current = nullptr;
}

// Requires HasCurrent(): without a world this dereferences null.
World& World::Current() { return *s_Current; }
bool World::HasCurrent() { return s_Current != nullptr; }

// --- Objects -----------------------------------------------------------------

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = object.get();
  raw->m_WorldIndex = m_Objects.size();
  m_Objects.push_back(std::move(object));
  if (parent) raw->GetTransform().SetParent(parent, false);
  return raw;
}

void World::Register(Component* component) {
  GameObject::Touch();
  m_Components.push_back(component);
  m_Updating.push_back(component);
  m_LateUpdating.push_back(component);
  AddToTypeLists(component);
  if (IsCreating()) {
    component->m_InCreationGroup = true;
    m_CreatedInGroup.push_back(component);
  } else {
    Wake(*component);
  }
}

void World::AddToTypeLists(Component* component) {
  const size_t index = component->Class().Index();
  if (index >= m_ClassLists.size()) m_ClassLists.resize(index + 1);
  ClassLists& lists = m_ClassLists[index];
  for (; lists.checked < m_KeptTypeLists.size(); ++lists.checked) {
    const TypeId id = m_KeptTypeLists[lists.checked];
    if (m_TypeLists[id].is(*component)) lists.ids.push_back(id);
  }
  for (TypeId id : lists.ids) m_TypeLists[id].items.push_back(component);
}

const std::vector<Component*>& World::MakeTypeList(TypeId id, bool (*is)(const Component&)) const {
  if (id >= m_TypeLists.size()) m_TypeLists.resize(static_cast<size_t>(id) + c_ReservedTypeLists);
  TypeList& list = m_TypeLists[id];
  list.is = is;
  for (Component* c : m_Components)
    if (is(*c)) list.items.push_back(c);
  m_KeptTypeLists.push_back(id);
  return list.items;
}

void World::Wake(Component& component) {
  if (component.m_InCreationGroup || !component.IsAlive()) return;
  GameObject& object = *component.m_GameObject;
  if (!object.ActiveInHierarchy()) return;
  if (!component.m_Awoken) {
    component.m_Awoken = true;
    component.Awake();
    if (!component.IsAlive() || !object.ActiveInHierarchy()) return;
  }
  if (component.m_Enabled && !component.m_EnabledCalled) {
    component.m_EnabledCalled = true;
    component.OnEnable();
  }
  if (component.m_Enabled && !component.m_Started) {
    if (!component.m_StartQueued) {
      component.m_StartQueued = true;
      m_PendingStart.push_back(&component);
    }
    m_StartsDue = true;  // awake, enabled and active: it starts in the next pass
  }
}

void World::Activate(Component& component) { Wake(component); }

void World::Deactivate(Component& component) {
  if (!component.m_EnabledCalled) return;
  component.m_EnabledCalled = false;
  component.OnDisable();
}

void World::OnObjectActivityChanged(GameObject& object) {
  // Components added by a callback below are woken by their own AddComponent.
  const size_t count = object.m_Components.size();
  for (size_t i = 0; i < count && i < object.m_Components.size(); ++i) {
    Component& c = *object.m_Components[i];
    if (!c.IsAlive()) continue;
    if (object.ActiveInHierarchy()) {
      Wake(c);
    } else {
      Deactivate(c);
      m_Routines.StopAll(&c);
    }
  }
}

void World::Destroy(GameObject* object) {
  if (!IsAlive(object) || object->m_PendingDestroy) return;
  object->m_PendingDestroy = true;
  m_DestroyQueue.push_back(object);
}

void World::Destroy(Component* component) {
  if (!IsAlive(component) || component->m_PendingDestroy) return;
  component->m_PendingDestroy = true;
  m_ComponentDestroyQueue.push_back(component);
}

void World::DestroyImmediate(GameObject* object) {
  if (!IsAlive(object)) return;
  DestroyObjectTree(*object);
}

void World::DestroyImmediate(Component* component) {
  if (!IsAlive(component)) return;
  DestroyComponentNow(*component);
  auto& list = component->m_GameObject->m_Components;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == component; });
  if (it != list.end()) {
    m_DeadComponents.push_back(std::move(*it));
    list.erase(it);
  }
}

void World::DestroyComponentNow(Component& component) {
  if (!component.IsAlive()) return;
  // Queued by Destroy but going now (with its object, or a scene load's
  // teardown): the queue must not keep a pointer to what is freed first.
  if (component.m_PendingDestroy) std::erase(m_ComponentDestroyQueue, &component);
  if (component.m_EnabledCalled) {
    component.m_EnabledCalled = false;
    component.OnDisable();
  }
  if (component.m_Awoken) component.OnDestroy();
  m_Routines.StopAll(&component);
  m_Routines.CancelInvokes(&component);
  component.Kill();
  GameObject::Touch();
  m_HasDeadComponents = true;
}

void World::DestroyObjectTree(GameObject& object) {
  if (!object.IsAlive()) return;
  // Queued by Destroy but going now (a scene load's teardown, a destroyed
  // parent): the queue must not keep a pointer to what is freed first.
  if (object.m_PendingDestroy) std::erase(m_DestroyQueue, &object);
  // Mark first so that callbacks below see the object as going away.
  object.m_PendingDestroy = true;
  for (size_t i = 0; i < object.m_Components.size(); ++i) DestroyComponentNow(*object.m_Components[i]);
  // The children as they are now (each one detaches itself), on the stack for
  // the usual few: a pickup's destruction at the end of a frame builds no list.
  constexpr size_t c_InlineChildren = 16;
  const std::vector<Transform*>& now = object.GetTransform().Children();
  std::array<Transform*, c_InlineChildren> few;
  std::vector<Transform*> many;
  std::span<Transform* const> children;
  if (now.size() <= c_InlineChildren) {
    std::copy(now.begin(), now.end(), few.begin());
    children = std::span<Transform* const>(few.data(), now.size());
  } else {
    many = now;
    children = many;
  }
  for (Transform* child : children) DestroyObjectTree(child->GetGameObject());
  object.GetTransform().DetachFromParent();
  object.Kill();
  size_t index = object.m_WorldIndex;
  if (index < m_Objects.size() && m_Objects[index].get() == &object)
    m_DeadObjects.push_back(std::move(m_Objects[index]));
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!IsAlive(object)) return;
  Transform& root = object->GetTransform().Root();
  root.GetGameObject().m_Persistent = true;
}

GameObject* World::Find(std::string_view name) const {
  for (const auto& o : m_Objects)
    if (o && o->IsAlive() && o->ActiveInHierarchy() && o->Name() == name) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::RootObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& o : m_Objects)
    if (o && o->IsAlive() && o->GetTransform().Parent() == nullptr) roots.push_back(o.get());
  return roots;
}

int World::ObjectCount() const {
  return static_cast<int>(
      std::count_if(m_Objects.begin(), m_Objects.end(), [](const auto& o) { return o && o->IsAlive(); }));
}

// --- Grouped creation --------------------------------------------------------

void World::BeginCreation() { ++m_CreationDepth; }

void World::EndCreation() {
  if (m_CreationDepth == 0 || --m_CreationDepth > 0) return;
  // Authored fields were written straight into the new components.
  GameObject::Touch();
  // A wake may create another group, which takes a list of its own: each
  // depth of creation keeps one list's storage for the next group.
  std::vector<Component*> group;
  if (!m_GroupSpares.empty()) {
    group = std::move(m_GroupSpares.back());
    m_GroupSpares.pop_back();
  }
  group.swap(m_CreatedInGroup);
  for (Component* c : group) c->m_InCreationGroup = false;
  for (Component* c : group) Wake(*c);
  group.clear();
  m_GroupSpares.push_back(std::move(group));
}

// --- Scenes --------------------------------------------------------------------

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
  for (auto& s : m_Scenes) {
    if (s.name == name) {
      s.builder = std::move(builder);
      return;
    }
  }
  m_Scenes.push_back({name, std::move(builder)});
}

void World::SetBuildOrder(std::vector<std::string> names) { m_BuildOrder = std::move(names); }

bool World::HasScene(const std::string& name) const {
  return std::any_of(m_Scenes.begin(), m_Scenes.end(), [&](const auto& s) { return s.name == name; });
}

void World::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    Log::Error("Scene '" + name + "' is not registered");
    return;
  }
  m_PendingScene = name;
}

void World::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(m_BuildOrder.size())) {
    Log::Error("No scene at build index " + std::to_string(buildIndex));
    return;
  }
  LoadScene(m_BuildOrder[static_cast<size_t>(buildIndex)]);
}

int World::ActiveSceneIndex() const {
  auto it = std::find(m_BuildOrder.begin(), m_BuildOrder.end(), m_ActiveScene);
  return it == m_BuildOrder.end() ? -1 : static_cast<int>(it - m_BuildOrder.begin());
}

bool World::LoadSceneNow(const std::string& name) {
  if (!HasScene(name)) {
    Log::Error("Scene '" + name + "' is not registered");
    return false;
  }
  PerformSceneLoad(name);
  CompactLists();
  m_DeadObjects.clear();
  m_DeadComponents.clear();
  // No frame step follows to recycle the routines the old scene's objects ended.
  m_Routines.DropEnded();
  return true;
}

void World::PerformSceneLoad(const std::string& name) {
  for (GameObject* root : RootObjects())
    if (!root->m_Persistent) DestroyObjectTree(*root);
  m_ActiveScene = name;
  auto it = std::find_if(m_Scenes.begin(), m_Scenes.end(), [&](const auto& s) { return s.name == name; });
  SceneBuilder builder = it->builder;  // a copy: the builder may register scenes
  BeginCreation();
  builder(*this);
  EndCreation();
}

// --- Frame steps -------------------------------------------------------------

void World::RunStarts() {
  // What waits in the queue can start only once it wakes (Wake says so): until
  // then a pass would put every entry back where it was, so none is made.
  if (!m_StartsDue) return;
  m_StartsDue = false;
  // The two lists trade storage every frame, so the queue never reallocates
  // once it has grown; components queued by a Start wait for the next frame.
  m_StartingNow.swap(m_PendingStart);
  for (Component* c : m_StartingNow) {
    if (!c->IsAlive() || c->m_Started) continue;
    if (c->IsActiveAndEnabled()) {
      c->m_Started = true;
      c->m_StartQueued = false;
      c->Start();
    } else {
      m_PendingStart.push_back(c);
    }
  }
  m_StartingNow.clear();
}

namespace {
// Components created during the loop are appended and wait for next frame;
// those whose class turns out to have no step leave the list afterwards.
template <class Step, class Skips>
void RunStep(std::vector<Component*>& list, Step step, Skips skips) {
  const size_t count = list.size();
  bool anySkip = false;
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    step(*c);
    anySkip = anySkip || skips(*c);
  }
  if (anySkip) std::erase_if(list, [&](Component* c) { return skips(*c); });
}
}  // namespace

void World::RunUpdates() {
  RunStep(
      m_Updating,
      [](Component& c) {
        if (c.m_Started && c.IsActiveAndEnabled()) c.Update();
      },
      [](const Component& c) { return c.m_NoUpdate; });
}

void World::RunLateUpdates() {
  RunStep(
      m_LateUpdating,
      [](Component& c) {
        if (c.m_Started && c.IsActiveAndEnabled()) c.LateUpdate();
      },
      [](const Component& c) { return c.m_NoLateUpdate; });
}

void World::EndFrame() {
  // A destruction step may destroy more objects: drain until quiet.
  while (!m_DestroyQueue.empty() || !m_ComponentDestroyQueue.empty()) {
    // The queues trade storage with these lists, so neither is given up.
    m_ComponentsDestroyingNow.swap(m_ComponentDestroyQueue);
    for (Component* c : m_ComponentsDestroyingNow) DestroyImmediate(c);
    m_ComponentsDestroyingNow.clear();
    m_DestroyingNow.swap(m_DestroyQueue);
    // An entry that an earlier one already took down, such as a child of a destroyed parent, fails
    // the IsAlive test and is skipped.
    for (GameObject* o : m_DestroyingNow) DestroyImmediate(o);
    m_DestroyingNow.clear();
  }
  if (m_PendingScene) {
    std::string scene = *m_PendingScene;
    // Cleared before loading, so a LoadScene call made by the builder or an Awake is kept for the
    // next EndFrame.
    m_PendingScene.reset();
    PerformSceneLoad(scene);
  }
  CompactLists();
  m_DeadObjects.clear();
  m_DeadComponents.clear();
}

void World::CompactLists() {
  if (!m_DeadObjects.empty() || m_HasDeadComponents) {
    std::erase_if(m_Components, [](Component* c) { return !c->IsAlive(); });
    for (TypeId id : m_KeptTypeLists) std::erase_if(m_TypeLists[id].items, [](Component* c) { return !c->IsAlive(); });
    std::erase_if(m_Updating, [](Component* c) { return !c->IsAlive(); });
    std::erase_if(m_LateUpdating, [](Component* c) { return !c->IsAlive(); });
    std::erase_if(m_PendingStart, [](Component* c) { return !c->IsAlive(); });
    std::erase_if(m_CreatedInGroup, [](Component* c) { return !c->IsAlive(); });
    m_HasDeadComponents = false;
  }
  if (!m_DeadObjects.empty()) {
    std::erase_if(m_Objects, [](const auto& o) { return o == nullptr; });
    for (size_t i = 0; i < m_Objects.size(); ++i) m_Objects[i]->m_WorldIndex = i;
  }
}

void World::BroadcastPause(bool paused) {
  const size_t count = m_Components.size();
  for (size_t i = 0; i < count; ++i)
    if (m_Components[i]->IsAlive()) m_Components[i]->OnApplicationPause(paused);
}

void World::Shutdown() {
  if (m_ShuttingDown) return;
  // Set first, so a call from a quit callback, or the destructor after an explicit Shutdown,
  // returns at once.
  m_ShuttingDown = true;
  const size_t count = m_Components.size();
  for (size_t i = 0; i < count; ++i)
    if (m_Components[i]->IsAlive()) m_Components[i]->OnApplicationQuit();
  // Unlike a scene load, this takes persistent roots as well.
  for (GameObject* root : RootObjects()) DestroyObjectTree(*root);
  m_Routines.Clear();
  CompactLists();
  m_DeadObjects.clear();
  m_DeadComponents.clear();
  m_Objects.clear();
}

}  // namespace engine
