#include "engine/GameObject.h"

#include <algorithm>
#include <array>

#include "engine/Component.h"
#include "engine/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : m_World(&world), m_Name(std::move(name)), m_Transform(*this) {}

GameObject::~GameObject() = default;

bool GameObject::IsLive(const Component* component) { return component->IsAlive(); }

void GameObject::SetActive(bool active) {
  if (m_ActiveSelf == active) return;
  m_ActiveSelf = active;
  RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
  if (!IsAlive()) return;
  Transform* parent = m_Transform.Parent();
  bool now = m_ActiveSelf && (parent == nullptr || parent->GetGameObject().m_ActiveInHierarchy);
  bool changed = now != m_ActiveInHierarchy;
  m_ActiveInHierarchy = now;
  // Unchanged here means unchanged below: the children's state follows ours.
  if (!changed) return;
  m_World->OnObjectActivityChanged(*this);
  // A callback above may have re-parented or destroyed children: walk a copy,
  // kept on the stack for the usual handful so switching a tree on mid-play
  // does not touch the heap.
  constexpr size_t c_InlineChildren = 16;
  const std::vector<Transform*>& live = m_Transform.Children();
  if (live.size() > c_InlineChildren) {
    std::vector<Transform*> children = live;
    for (Transform* child : children) child->GetGameObject().RefreshActiveInHierarchy();
    return;
  }
  std::array<Transform*, c_InlineChildren> children;
  const size_t count = live.size();
  std::copy(live.begin(), live.end(), children.begin());
  for (size_t i = 0; i < count; ++i) children[i]->GetGameObject().RefreshActiveInHierarchy();
}

void GameObject::OnHierarchyChanged(bool wasActiveInHierarchy) {
  (void)wasActiveInHierarchy;
  RefreshActiveInHierarchy();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->m_GameObject = this;
  m_Components.push_back(std::move(component));
  m_World->Register(raw);
}

void GameObject::ReserveComponents(size_t count) { m_Components.reserve(count); }

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  Attach(std::move(component));
  return raw;
}

}  // namespace engine
