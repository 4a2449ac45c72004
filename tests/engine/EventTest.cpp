// Event: who is called, in which order, when the list changes while it runs,
// when it runs again from inside itself and when a listener destroys it.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Event.h"

using namespace engine;

namespace {

// A log entry: the listener's tag and the value it saw.
std::string Tagged(const char* tag, int value) {
  std::string entry = tag;
  entry += std::to_string(value);
  return entry;
}

struct Owners {
  int a, b, c;
};

TEST(EventTest, ListenersRunInOrderAndRemoveTakesEveryHandlerOfItsOwner) {
  Event<int> event;
  Owners o{};
  std::vector<std::string> log;
  event.Add(&o.a, [&](int v) { log.push_back(Tagged("a", v)); });
  event.Add(&o.b, [&](int v) { log.push_back(Tagged("b", v)); });
  event.Add(&o.a, [&](int v) { log.push_back(Tagged("a'", v)); });
  event.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a'1"}));
  EXPECT_EQ(event.Count(), 3);

  event.Remove(&o.a);
  event.Remove(&o.c);  // never added: nothing happens
  log.clear();
  event.Invoke(2);
  EXPECT_EQ(log, (std::vector<std::string>{"b2"}));
  EXPECT_EQ(event.Count(), 1);

  event.Clear();
  event.Invoke(3);
  EXPECT_FALSE(event.HasListeners());
  EXPECT_EQ(log.size(), 1u);
}

// The first listener changes the list; then the event runs twice.
TEST(EventTest, ChangesDuringACallTakeEffectAsTheyShould) {
  struct Case {
    const char* name;
    void (*change)(Event<>& event, Owners& o, std::vector<std::string>& log);
    std::vector<std::string> first, second;
    int countInside;  // Count() seen by the changing listener after its change
  } cases[] = {
      {"removes a later listener",
       [](Event<>& e, Owners& o, std::vector<std::string>&) { e.Remove(&o.b); },
       {"a", "c"},
       {"a", "c"},
       2},
      {"removes itself",
       [](Event<>& e, Owners& o, std::vector<std::string>&) { e.Remove(&o.a); },
       {"a", "b", "c"},
       {"b", "c"},
       2},
      {"adds a listener",
       [](Event<>& e, Owners& o, std::vector<std::string>& log) { e.Add(&o.c, [&log] { log.push_back("new"); }); },
       {"a", "b", "c"},
       {"a", "b", "c", "new"},
       4},
      {"clears the event", [](Event<>& e, Owners&, std::vector<std::string>&) { e.Clear(); }, {"a"}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Event<> event;
    Owners o{};
    std::vector<std::string> log;
    bool changed = false;
    int countInside = -1;
    event.Add(&o.a, [&] {
      log.push_back("a");
      if (changed) return;
      changed = true;
      c.change(event, o, log);
      countInside = event.Count();
    });
    event.Add(&o.b, [&] { log.push_back("b"); });
    event.Add(&o.c, [&] { log.push_back("c"); });
    event.Invoke();
    EXPECT_EQ(log, c.first);
    EXPECT_EQ(countInside, c.countInside);
    log.clear();
    event.Invoke();
    EXPECT_EQ(log, c.second);
  }
}

TEST(EventTest, AListenerCanInvokeTheSameEventAgain) {
  Event<int> event;
  Owners o{};
  std::vector<std::string> log;
  event.Add(&o.a, [&](int depth) {
    log.push_back(Tagged("a", depth));
    if (depth == 0) {
      event.Invoke(1);
      // Removed by the inner call: the outer one must not reach it either.
      EXPECT_EQ(event.Count(), 2);
    }
  });
  event.Add(&o.b, [&](int depth) {
    log.push_back(Tagged("b", depth));
    if (depth == 1) event.Remove(&o.c);
  });
  event.Add(&o.c, [&](int depth) { log.push_back(Tagged("c", depth)); });
  event.Invoke(0);
  EXPECT_EQ(log, (std::vector<std::string>{"a0", "a1", "b1", "b0"}));
  log.clear();
  event.Invoke(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2"}));
}

// The owner of the event goes away inside one of its listeners, also from
// inside a nested call; the running handlers finish with their captures whole
// (AddressSanitizer reports it otherwise) and nothing later runs.
TEST(EventTest, AListenerMayDestroyTheEventsOwner) {
  struct Owner {
    Event<int> changed;
  };
  for (int destroyAtDepth : {0, 1}) {
    SCOPED_TRACE(destroyAtDepth);
    auto* owner = new Owner();
    std::vector<std::string> log;
    const std::string tag = "handler with a capture too long for any small buffer";
    owner->changed.Add(owner, [owner, tag, destroyAtDepth, &log](int depth) {
      if (depth < destroyAtDepth) owner->changed.Invoke(depth + 1);
      if (depth == destroyAtDepth) delete owner;
      log.push_back(tag + Tagged(" ", depth));
    });
    owner->changed.Add(&log, [&log](int) { log.push_back("after"); });
    owner->changed.Invoke(0);
    std::vector<std::string> expected;
    for (int depth = destroyAtDepth; depth >= 0; --depth) expected.push_back(tag + Tagged(" ", depth));
    EXPECT_EQ(log, expected);
  }
}

TEST(EventTest, AHandlerThatThrowsLeavesTheEventUsable) {
  Event<> event;
  Owners o{};
  int calls = 0;
  event.Add(&o.a, [] { throw std::runtime_error("listener failed"); });
  event.Add(&o.b, [&] { ++calls; });
  EXPECT_THROW(event.Invoke(), std::runtime_error);
  event.Remove(&o.a);  // not deferred: no call runs any more
  EXPECT_EQ(event.Count(), 1);
  event.Invoke();
  EXPECT_EQ(calls, 1);
}

}  // namespace
