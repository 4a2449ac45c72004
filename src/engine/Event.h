#pragma once
// Event<Args...>: a multicast callback list keyed by owner.
//
//   Add(owner, handler)   listeners run in the order they were added
//   Remove(owner)         removes every handler that owner added
//   Invoke(args...)       calls the listeners there are when it starts:
//                         one removed meanwhile is skipped, never called
//                         late; one added meanwhile waits for the next call
//
// Invoking allocates nothing: listeners stay where they are while any call
// runs, and removed ones are dropped when the outermost call ends. A listener
// may invoke the same event again, and may destroy the event's owner (the
// running call then ends at once, and the running handler lives until it
// returns).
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

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() { AbandonInvocations(); }

  void Add(const void* owner, Handler handler) {
    m_Listeners.push_back(std::make_unique<Listener>(Listener{owner, std::move(handler), true}));
  }

  void Remove(const void* owner) {
    for (auto& l : m_Listeners)
      if (l->owner == owner) l->live = false;
    DropRemovedUnlessInvoking();
  }

  bool HasListeners() const { return Count() > 0; }
  int Count() const {
    return static_cast<int>(
        std::count_if(m_Listeners.begin(), m_Listeners.end(), [](const auto& l) { return l->live; }));
  }

  void Invoke(Args... args) {
    Invocation call(*this);
    const size_t count = m_Listeners.size();
    for (size_t i = 0; i < count; ++i) {
      Listener* listener = m_Listeners[i].get();
      if (!listener->live) continue;
      call.calling = listener;
      listener->handler(args...);
      if (call.eventGone) return;  // `this` is gone; touch nothing
    }
  }

  void Clear() {
    for (auto& l : m_Listeners) l->live = false;
    DropRemovedUnlessInvoking();
  }

private:
  struct Listener {
    const void* owner;
    Handler handler;
    bool live;
  };
  // One per running Invoke, on its stack, innermost first. Its end (also by
  // an exception out of a handler) unlinks it from a living event.
  struct Invocation {
    explicit Invocation(Event& eventIn) : event(eventIn), outer(eventIn.m_Invocation) { event.m_Invocation = this; }
    ~Invocation() {
      if (eventGone) return;
      event.m_Invocation = outer;
      event.DropRemovedUnlessInvoking();
    }
    Invocation(const Invocation&) = delete;
    Invocation& operator=(const Invocation&) = delete;

    Event& event;
    Invocation* outer;
    Listener* calling = nullptr;
    bool eventGone = false;
    std::unique_ptr<Listener> orphan;  // the running listener of an event that died
  };

  void DropRemovedUnlessInvoking() {
    if (m_Invocation) return;
    std::erase_if(m_Listeners, [](const auto& l) { return !l->live; });
  }

  // The event dies inside its own call: every running call learns it must
  // stop, and takes over the listener it is running, which the outermost
  // running call of that listener frees when it returns.
  void AbandonInvocations() {
    for (Invocation* call = m_Invocation; call; call = call->outer) {
      call->eventGone = true;
      for (auto& l : m_Listeners)
        if (l && l.get() == call->calling) call->orphan = std::move(l);
      for (Invocation* inner = m_Invocation; inner != call; inner = inner->outer)
        if (inner->orphan && inner->orphan.get() == call->calling) call->orphan = std::move(inner->orphan);
    }
  }

  std::vector<std::unique_ptr<Listener>> m_Listeners;
  Invocation* m_Invocation = nullptr;  // the innermost running call
};

}  // namespace engine
