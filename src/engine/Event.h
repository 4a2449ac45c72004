#pragma once
// Event<Args...>: a multicast callback list keyed by owner.
//
//   Add(owner, handler)   listeners run in the order they were added
//   Remove(owner)         removes every handler that owner added
//   Invoke(args...)       calls a snapshot of the list; a listener removed
//                         while the event runs is skipped, never called late
//
// Owners are plain addresses: a component adds itself with `this` at creation
// and removes itself at destruction.

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
  using Handler = std::function<void(Args...)>;

  void Add(const void* _Owner, Handler _Handler) {
    m_Listeners.push_back(std::make_shared<Listener>(Listener{_Owner, std::move(_Handler), true}));
  }

  void Remove(const void* _Owner) {
    for (auto& l : m_Listeners)
      if (l->owner == _Owner) l->live = false;
    std::erase_if(m_Listeners, [&](const auto& l) { return l->owner == _Owner; });
  }

  bool HasListeners() const { return !m_Listeners.empty(); }
  int Count() const { return static_cast<int>(m_Listeners.size()); }

  void Invoke(Args... _Args) {
    auto snapshot = m_Listeners;
    for (auto& l : snapshot)
      if (l->live) l->handler(_Args...);
  }

  void Clear() {
    for (auto& l : m_Listeners) l->live = false;
    m_Listeners.clear();
  }

private:
  struct Listener {
    const void* owner;
    Handler handler;
    bool live;
  };
  std::vector<std::shared_ptr<Listener>> m_Listeners;
};

}  // namespace engine
