#include "engine/GameObject.h"

#include "engine/Component.h"
#include "engine/World.h"

namespace engine {

GameObject::GameObject(World& _World, std::string _Name)
    : m_World(&_World), m_Name(std::move(_Name)), m_Transform(*this) {}

GameObject::~GameObject() = default;

bool GameObject::IsLive(const Component* _Component) { return _Component->IsAlive(); }

void GameObject::SetActive(bool _Active) {
  if (m_ActiveSelf == _Active) return;
  m_ActiveSelf = _Active;
  RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
  if (!IsAlive()) return;
  Transform* parent = m_Transform.Parent();
  bool now = m_ActiveSelf && (parent == nullptr || parent->GetGameObject().m_ActiveInHierarchy);
  bool changed = now != m_ActiveInHierarchy;
  m_ActiveInHierarchy = now;
  if (changed) m_World->OnObjectActivityChanged(*this);
  // A callback above may have re-parented or destroyed children: walk a copy.
  std::vector<Transform*> children = m_Transform.Children();
  for (Transform* child : children) child->GetGameObject().RefreshActiveInHierarchy();
}

void GameObject::OnHierarchyChanged(bool _WasActiveInHierarchy) {
  (void)_WasActiveInHierarchy;
  RefreshActiveInHierarchy();
}

void GameObject::Attach(std::unique_ptr<Component> _Component) {
  Component* raw = _Component.get();
  raw->m_GameObject = this;
  m_Components.push_back(std::move(_Component));
  m_World->Register(raw);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> _Component) {
  Component* raw = _Component.get();
  Attach(std::move(_Component));
  return raw;
}

}  // namespace engine
