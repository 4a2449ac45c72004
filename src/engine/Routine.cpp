#include "engine/RoutineScheduler.h"

#include <algorithm>
#include <string>

#include "engine/BlockPool.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

void* Routine::promise_type::operator new(std::size_t size) { return BlockPool::Routines().Allocate(size); }

void Routine::promise_type::operator delete(void* frame) noexcept { BlockPool::Free(frame); }

// After this returns the coroutine goes to its final suspend point, so done() is true and Resume
// ends the entry like a normal finish. The exception does not reach Step, and the other routines
// go on.
void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrows the exception being handled so the clauses below can tell its type.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine ended by an unknown exception");
  }
}

coro::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = RoutineWait{RoutineWait::Kind::FRAME, Time::FrameCount()};
  return {};
}

coro::suspend_always Routine::promise_type::await_transform(WaitSeconds waitIn) {
  wait = RoutineWait{RoutineWait::Kind::GAME_TIME, Time::FrameCount(), Time::TimeExact() + waitIn.seconds};
  return {};
}

coro::suspend_always Routine::promise_type::await_transform(WaitRealSeconds waitIn) {
  wait = RoutineWait{RoutineWait::Kind::REAL_TIME, Time::FrameCount(), Time::RealTimeExact() + waitIn.seconds};
  return {};
}

coro::suspend_always Routine::promise_type::await_transform(WaitUntil waitIn) {
  wait = RoutineWait{RoutineWait::Kind::CONDITION, Time::FrameCount(), 0.0, std::move(waitIn.condition)};
  return {};
}

coro::suspend_always Routine::promise_type::await_transform(RoutineHandle other) {
  wait = RoutineWait{RoutineWait::Kind::ROUTINE, Time::FrameCount(), 0.0, {}, other.id};
  return {};
}

// A coroutine_handle does not own its frame, so frames still waiting have to be destroyed
// explicitly.
RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  std::unique_ptr<Entry> entry = TakeSpare(m_Entries, m_SpareEntries);
  entry->id = m_NextId++;
  entry->owner = owner;
  entry->handle = routine.Release();
  Entry& e = *entry;
  m_Entries.push_back(std::move(entry));
  Resume(e);
  return RoutineHandle{e.id};
}

void RoutineScheduler::Resume(Entry& entry) {
  entry.running = true;
  entry.handle.resume();
  entry.running = false;
  if (entry.stopped || entry.handle.done()) EndEntry(entry);
}

void RoutineScheduler::EndEntry(Entry& entry) {
  entry.stopped = true;
  if (entry.handle) {
    entry.handle.destroy();
    entry.handle = nullptr;
  }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (auto& e : m_Entries) {
    if (e->id != handle.id || e->stopped) continue;
    e->stopped = true;
    if (!e->running) EndEntry(*e);
  }
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (auto& e : m_Entries) {
    if (e->owner != owner || e->stopped) continue;
    e->stopped = true;
    if (!e->running) EndEntry(*e);
  }
}

const RoutineScheduler::Entry* RoutineScheduler::FindEntry(std::uint64_t id) const {
  for (const auto& e : m_Entries)
    if (e->id == id) return e.get();
  return nullptr;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  const Entry* e = FindEntry(handle.id);
  return e != nullptr && !e->stopped;
}

int RoutineScheduler::CountRunning(const Component* owner) const {
  return static_cast<int>(std::count_if(m_Entries.begin(), m_Entries.end(),
                                        [&](const auto& e) { return e->owner == owner && !e->stopped; }));
}

bool RoutineScheduler::IsDue(const Entry& entry) const {
  const RoutineWait& w = entry.handle.promise().wait;
  // Nothing resumes in the frame it suspended in.
  if (w.frame >= Time::FrameCount()) return false;
  switch (w.kind) {
    case RoutineWait::Kind::NONE:
    case RoutineWait::Kind::FRAME: return true;
    case RoutineWait::Kind::GAME_TIME: return Time::TimeExact() >= w.until - 1e-6;
    case RoutineWait::Kind::REAL_TIME: return Time::RealTimeExact() >= w.until - 1e-6;
    case RoutineWait::Kind::CONDITION: return !w.condition || w.condition();
    case RoutineWait::Kind::ROUTINE: return !IsRunning(RoutineHandle{w.routine});
  }
  return true;
}

void RoutineScheduler::Invoke(Component* owner, std::function<void()> callIn, float seconds) {
  std::unique_ptr<TimedCall> call = TakeSpare(m_Calls, m_SpareCalls);
  call->owner = owner;
  call->due = Time::TimeExact() + seconds;
  call->call = std::move(callIn);
  m_Calls.push_back(std::move(call));
}

void RoutineScheduler::CancelInvokes(const Component* owner) {
  for (auto& c : m_Calls)
    if (c->owner == owner) c->cancelled = true;
}

bool RoutineScheduler::IsInvoking(const Component* owner) const {
  return std::any_of(m_Calls.begin(), m_Calls.end(), [&](const auto& c) { return c->owner == owner && !c->cancelled; });
}

void RoutineScheduler::Step() {
  // A step's own passes walk the lists by index: nothing may recycle under them.
  struct Stepping {
    bool& flag;
    explicit Stepping(bool& f) : flag(f) { flag = true; }
    ~Stepping() { flag = false; }
    Stepping(const Stepping&) = delete;
    Stepping& operator=(const Stepping&) = delete;
  } stepping(m_Stepping);
  // Entries started during this step are appended and not visited: their
  // first step already ran inside Start.
  const size_t count = m_Entries.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = *m_Entries[i];
    if (e.stopped || !IsDue(e)) continue;
    Resume(e);
  }
  const size_t calls = m_Calls.size();
  const double now = Time::TimeExact();
  for (size_t i = 0; i < calls; ++i) {
    TimedCall& c = *m_Calls[i];
    if (c.cancelled || now < c.due - 1e-6) continue;
    c.cancelled = true;
    auto call = std::move(c.call);
    call();
  }
  Compact();
}

// Without a spare every one made so far is in items: as many again are made
// at once (a vector's growth), so the rare frame that needs more routines
// than ever before is followed by many that need none.
template <class T>
std::unique_ptr<T> RoutineScheduler::TakeSpare(std::vector<std::unique_ptr<T>>& items,
                                               std::vector<std::unique_ptr<T>>& spares) {
  if (spares.empty()) {
    // Either list may come to hold every one there is.
    const size_t made = std::max<size_t>(c_FirstSpares, items.size());
    items.reserve(items.size() + made);
    spares.reserve(items.size() + made);
    for (size_t i = 0; i < made; ++i) spares.push_back(std::make_unique<T>());
  }
  std::unique_ptr<T> spare = std::move(spares.back());
  spares.pop_back();
  return spare;
}

// Moves the finished ones to spares, keeping the order of the rest. A spare
// is cleared at once: a call's captures go now, not at its reuse.
template <class T, class Finished>
void RoutineScheduler::Recycle(std::vector<std::unique_ptr<T>>& items, std::vector<std::unique_ptr<T>>& spares,
                               Finished finished) {
  size_t kept = 0;
  for (auto& item : items) {
    if (finished(*item)) {
      *item = T{};
      spares.push_back(std::move(item));
    } else {
      items[kept++] = std::move(item);
    }
  }
  items.resize(kept);
}

// Finished entries and calls are kept for reuse: starting routines and timed
// calls during play then costs no allocation once the lists have grown.
void RoutineScheduler::Compact() {
  Recycle(m_Entries, m_SpareEntries, [](const Entry& e) { return e.stopped && !e.running; });
  Recycle(m_Calls, m_SpareCalls, [](const TimedCall& c) { return c.cancelled; });
}

void RoutineScheduler::DropEnded() {
  if (!m_Stepping) Compact();
}

void RoutineScheduler::Clear() {
  // Frames go first: Recycle overwrites the entry, which would lose the handle without freeing its
  // frame.
  for (auto& e : m_Entries) {
    if (e->handle) e->handle.destroy();
    e->handle = nullptr;
    e->stopped = true;
  }
  Recycle(m_Entries, m_SpareEntries, [](const Entry&) { return true; });
  Recycle(m_Calls, m_SpareCalls, [](const TimedCall&) { return true; });
}

}  // namespace engine
