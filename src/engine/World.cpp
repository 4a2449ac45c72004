/*
 * Owns a world's objects and takes their components through waking, starting, updating and
 * destruction. Registration leads to Wake, at once or when a creation group closes; Wake queues a
 * component for RunStarts, and the update loops skip it until it has started. Destroy and
 * LoadScene only record a request, which EndFrame carries out after the frame's callbacks.
 * Destroyed objects and components are parked in dead lists, because m_Components and the start
 * queue still hold raw pointers to them. CompactLists must therefore drop those pointers before
 * the dead lists are cleared.
 */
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

GameObject* World::CreateGameObject(std::string _Name, Transform* _Parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(_Name));
  GameObject* raw = object.get();
  // Taken before the push, so it equals the slot about to be filled: with three entries the new
  // object gets 3. DestroyObjectTree uses it to find the owning pointer without a search.
  raw->m_WorldIndex = m_Objects.size();
  m_Objects.push_back(std::move(object));
  // Passing false keeps the local values, so the new object sits at the parent's origin instead of
  // holding its world pose.
  if (_Parent) raw->GetTransform().SetParent(_Parent, false);
  return raw;
}

// Outside a creation group the component wakes immediately. Inside one it is only collected, and
// the flag makes Wake ignore it until EndCreation.
void World::Register(Component* _Component) {
  m_Components.push_back(_Component);
  if (IsCreating()) {
    _Component->m_InCreationGroup = true;
    m_CreatedInGroup.push_back(_Component);
  } else {
    Wake(*_Component);
  }
}

// Brings a component as far as its state allows and may be called repeatedly: the flags let Awake
// run once, OnEnable once per enabling, and the start queue hold it once.
void World::Wake(Component& _Component) {
  if (_Component.m_InCreationGroup || !_Component.IsAlive()) return;
  GameObject& object = *_Component.m_GameObject;
  if (!object.ActiveInHierarchy()) return;
  if (!_Component.m_Awoken) {
    _Component.m_Awoken = true;
    _Component.Awake();
    // Awake may have destroyed the component or deactivated its object, in which case neither
    // OnEnable nor Start may follow.
    if (!_Component.IsAlive() || !object.ActiveInHierarchy()) return;
  }
  if (_Component.m_Enabled && !_Component.m_EnabledCalled) {
    // Set before the call, so a nested Wake from inside OnEnable does not call it again.
    _Component.m_EnabledCalled = true;
    _Component.OnEnable();
  }
  // m_Enabled is read again because OnEnable may have switched the component off.
  if (_Component.m_Enabled && !_Component.m_Started && !_Component.m_StartQueued) {
    _Component.m_StartQueued = true;
    m_PendingStart.push_back(&_Component);
  }
}

void World::Activate(Component& _Component) { Wake(_Component); }

void World::Deactivate(Component& _Component) {
  // Pairs each OnDisable with an earlier OnEnable; a component that never got that far hears
  // nothing.
  if (!_Component.m_EnabledCalled) return;
  _Component.m_EnabledCalled = false;
  _Component.OnDisable();
}

void World::OnObjectActivityChanged(GameObject& _Object) {
  // Components added by a callback below are woken by their own AddComponent.
  const size_t count = _Object.m_Components.size();
  // The second bound covers a callback that shrinks the list through DestroyImmediate.
  for (size_t i = 0; i < count && i < _Object.m_Components.size(); ++i) {
    Component& c = *_Object.m_Components[i];
    if (!c.IsAlive()) continue;
    // Read anew for each component, since a callback may flip the object's activity midway.
    if (_Object.ActiveInHierarchy()) {
      Wake(c);
    } else {
      Deactivate(c);
      m_Routines.StopAll(&c);
    }
  }
}

void World::Destroy(GameObject* _Object) {
  if (!IsAlive(_Object) || _Object->m_PendingDestroy) return;
  // The mark keeps a second Destroy from queueing the object twice.
  _Object->m_PendingDestroy = true;
  m_DestroyQueue.push_back(_Object);
}

void World::Destroy(Component* _Component) {
  if (!IsAlive(_Component) || _Component->m_PendingDestroy) return;
  _Component->m_PendingDestroy = true;
  m_ComponentDestroyQueue.push_back(_Component);
}

void World::DestroyImmediate(GameObject* _Object) {
  if (!IsAlive(_Object)) return;
  DestroyObjectTree(*_Object);
}

void World::DestroyImmediate(Component* _Component) {
  if (!IsAlive(_Component)) return;
  DestroyComponentNow(*_Component);
  auto& list = _Component->m_GameObject->m_Components;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == _Component; });
  if (it != list.end()) {
    // Parked rather than freed, as the component may be destroying itself from one of its own
    // methods and other lists still point to it.
    m_DeadComponents.push_back(std::move(*it));
    list.erase(it);
  }
}

void World::DestroyComponentNow(Component& _Component) {
  if (!_Component.IsAlive()) return;
  // Queued by Destroy but going now (with its object, or a scene load's
  // teardown): the queue must not keep a pointer to what is freed first.
  if (_Component.m_PendingDestroy) std::erase(m_ComponentDestroyQueue, &_Component);
  if (_Component.m_EnabledCalled) {
    _Component.m_EnabledCalled = false;
    _Component.OnDisable();
  }
  // A component that never awoke gets no OnDestroy.
  if (_Component.m_Awoken) _Component.OnDestroy();
  m_Routines.StopAll(&_Component);
  m_Routines.CancelInvokes(&_Component);
  // Comes after the callbacks, so they still see the component as alive.
  _Component.Kill();
  m_HasDeadComponents = true;
}

void World::DestroyObjectTree(GameObject& _Object) {
  if (!_Object.IsAlive()) return;
  // Queued by Destroy but going now (a scene load's teardown, a destroyed
  // parent): the queue must not keep a pointer to what is freed first.
  if (_Object.m_PendingDestroy) std::erase(m_DestroyQueue, &_Object);
  // Mark first so that callbacks below see the object as going away.
  _Object.m_PendingDestroy = true;
  for (size_t i = 0; i < _Object.m_Components.size(); ++i) DestroyComponentNow(*_Object.m_Components[i]);
  // The children as they are now (each one detaches itself), on the stack for
  // the usual few: a pickup's destruction at the end of a frame builds no list.
  constexpr size_t c_InlineChildren = 16;
  const std::vector<Transform*>& now = _Object.GetTransform().Children();
  std::array<Transform*, c_InlineChildren> few;
  std::vector<Transform*> many;
  std::span<Transform* const> children;
  if (now.size() <= c_InlineChildren) {
    std::copy(now.begin(), now.end(), few.begin());
    children = std::span<Transform* const>(few.data(), now.size());
  } else {
    // A copy is needed because each child's DetachFromParent changes the list being walked; 16
    // children still fit the array, 17 come here.
    many = now;
    children = many;
  }
  for (Transform* child : children) DestroyObjectTree(child->GetGameObject());
  _Object.GetTransform().DetachFromParent();
  _Object.Kill();
  size_t index = _Object.m_WorldIndex;
  // The move leaves a null slot, so the other indices stay valid until CompactLists; loops over
  // m_Objects must test for null meanwhile.
  if (index < m_Objects.size() && m_Objects[index].get() == &_Object) m_DeadObjects.push_back(std::move(m_Objects[index]));
}

void World::DontDestroyOnLoad(GameObject* _Object) {
  if (!IsAlive(_Object)) return;
  // The root is marked because a scene load checks only roots, so the whole tree around the object
  // survives.
  Transform& root = _Object->GetTransform().Root();
  root.GetGameObject().m_Persistent = true;
}

// Sees only active objects; among equal names the one created first wins.
GameObject* World::Find(std::string_view _Name) const {
  for (const auto& o : m_Objects)
    if (o && o->IsAlive() && o->ActiveInHierarchy() && o->Name() == _Name) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::RootObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& o : m_Objects)
    if (o && o->IsAlive() && o->GetTransform().Parent() == nullptr) roots.push_back(o.get());
  return roots;
}

int World::ObjectCount() const {
  return static_cast<int>(std::count_if(m_Objects.begin(), m_Objects.end(),
                                        [](const auto& o) { return o && o->IsAlive(); }));
}

// --- Grouped creation --------------------------------------------------------

void World::BeginCreation() { ++m_CreationDepth; }

void World::EndCreation() {
  // Only the outermost end wakes the group: from depth 2 the first call drops to 1 and returns,
  // the second reaches 0. An unmatched call does nothing.
  if (m_CreationDepth == 0 || --m_CreationDepth > 0) return;
  std::vector<Component*> group;
  // Emptied before any callback runs, so a group opened inside Awake collects into a fresh list.
  group.swap(m_CreatedInGroup);
  // All flags are cleared before the first Wake; otherwise an Awake that activates another member
  // of the group would have no effect on it.
  for (Component* c : group) c->m_InCreationGroup = false;
  for (Component* c : group) Wake(*c);
}

// --- Scenes --------------------------------------------------------------------

void World::RegisterScene(const std::string& _Name, SceneBuilder _Builder) {
  for (auto& s : m_Scenes) {
    if (s.name == _Name) {
      s.builder = std::move(_Builder);
      return;
    }
  }
  m_Scenes.push_back({_Name, std::move(_Builder)});
}

void World::SetBuildOrder(std::vector<std::string> _Names) { m_BuildOrder = std::move(_Names); }

bool World::HasScene(const std::string& _Name) const {
  return std::any_of(m_Scenes.begin(), m_Scenes.end(), [&](const auto& s) { return s.name == _Name; });
}

void World::LoadScene(const std::string& _Name) {
  if (!HasScene(_Name)) {
    Log::Error("Scene '" + _Name + "' is not registered");
    return;
  }
  // A later request in the same frame replaces this one.
  m_PendingScene = _Name;
}

void World::LoadScene(int _BuildIndex) {
  if (_BuildIndex < 0 || _BuildIndex >= static_cast<int>(m_BuildOrder.size())) {
    Log::Error("No scene at build index " + std::to_string(_BuildIndex));
    return;
  }
  LoadScene(m_BuildOrder[static_cast<size_t>(_BuildIndex)]);
}

int World::ActiveSceneIndex() const {
  auto it = std::find(m_BuildOrder.begin(), m_BuildOrder.end(), m_ActiveScene);
  return it == m_BuildOrder.end() ? -1 : static_cast<int>(it - m_BuildOrder.begin());
}

// Loads without waiting for EndFrame and frees what was destroyed before returning, so pointers to
// the old scene's objects are invalid afterwards.
bool World::LoadSceneNow(const std::string& _Name) {
  if (!HasScene(_Name)) {
    Log::Error("Scene '" + _Name + "' is not registered");
    return false;
  }
  PerformSceneLoad(_Name);
  CompactLists();
  m_DeadObjects.clear();
  m_DeadComponents.clear();
  return true;
}

void World::PerformSceneLoad(const std::string& _Name) {
  for (GameObject* root : RootObjects())
    if (!root->m_Persistent) DestroyObjectTree(*root);
  // Set before the builder runs, so ActiveSceneIndex already reports the new scene to it and to
  // the Awake calls.
  m_ActiveScene = _Name;
  auto it = std::find_if(m_Scenes.begin(), m_Scenes.end(), [&](const auto& s) { return s.name == _Name; });
  SceneBuilder builder = it->builder;  // a copy: the builder may register scenes
  // Grouping delays every Awake until the builder has finished, so components can find objects
  // built after their own.
  BeginCreation();
  builder(*this);
  EndCreation();
}

// --- Frame steps -------------------------------------------------------------

void World::RunStarts() {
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
      // m_StartQueued stays true here, so re-enabling the component later does not queue it a
      // second time.
      m_PendingStart.push_back(c);
    }
  }
  m_StartingNow.clear();
}

void World::RunUpdates() {
  // Components created during the loop are appended and wait for next frame.
  const size_t count = m_Components.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = m_Components[i];
    if (c->m_Started && c->IsActiveAndEnabled()) c->Update();
  }
}

void World::RunLateUpdates() {
  const size_t count = m_Components.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = m_Components[i];
    if (c->m_Started && c->IsActiveAndEnabled()) c->LateUpdate();
  }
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
    std::erase_if(m_PendingStart, [](Component* c) { return !c->IsAlive(); });
    std::erase_if(m_CreatedInGroup, [](Component* c) { return !c->IsAlive(); });
    m_HasDeadComponents = false;
  }
  if (!m_DeadObjects.empty()) {
    std::erase_if(m_Objects, [](const auto& o) { return o == nullptr; });
    // Erasing closes the gaps, so the indices must follow: if slot 1 of three was emptied, the
    // object at 2 now records 1.
    for (size_t i = 0; i < m_Objects.size(); ++i) m_Objects[i]->m_WorldIndex = i;
  }
}

// Reaches disabled and inactive components too, as only IsAlive is tested.
void World::BroadcastPause(bool _Paused) {
  const size_t count = m_Components.size();
  for (size_t i = 0; i < count; ++i)
    if (m_Components[i]->IsAlive()) m_Components[i]->OnApplicationPause(_Paused);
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
