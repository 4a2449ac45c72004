/*
 * Runs coroutines across frames. Each co_await stores in the promise what the routine waits for
 * and the frame it suspended in; Step reads that through IsDue and resumes the routines that are
 * due, then makes the timed calls. Start takes over the coroutine and runs its first step at once.
 * Stopping and cancelling only mark, and Compact at the end of Step moves the marked objects to
 * the spare lists that TakeSpare draws from. Entries and calls live behind unique_ptr, so
 * references to them stay valid while the lists grow.
 */
#include "engine/RoutineScheduler.h"

#include <algorithm>
#include <string>

#include "engine/BlockPool.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

void* Routine::promise_type::operator new(std::size_t _Size) { return BlockPool::Routines().Allocate(_Size); }

void Routine::promise_type::operator delete(void* _Frame) noexcept { BlockPool::Free(_Frame); }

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

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  // The stored frame makes IsDue refuse until the frame count has moved on.
  wait = RoutineWait{RoutineWait::Kind::FRAME, Time::FrameCount()};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds _Wait) {
  // The wait is turned into a fixed end time here: 2 seconds awaited at game time 10 gives 12.
  wait = RoutineWait{RoutineWait::Kind::GAME_TIME, Time::FrameCount(), Time::TimeExact() + _Wait.seconds};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds _Wait) {
  wait = RoutineWait{RoutineWait::Kind::REAL_TIME, Time::FrameCount(), Time::RealTimeExact() + _Wait.seconds};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil _Wait) {
  wait = RoutineWait{RoutineWait::Kind::CONDITION, Time::FrameCount(), 0.0, std::move(_Wait.condition)};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(RoutineHandle _Other) {
  // Keeps the id, not a pointer: the awaited entry may be recycled before this wait is checked.
  wait = RoutineWait{RoutineWait::Kind::ROUTINE, Time::FrameCount(), 0.0, {}, _Other.id};
  return {};
}

// A coroutine_handle does not own its frame, so frames still waiting have to be destroyed
// explicitly.
RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Component* _Owner, Routine _Routine) {
  std::unique_ptr<Entry> entry = TakeSpare(m_Entries, m_SpareEntries);
  // Ids count up from 1 and Clear does not reset them, so an old handle cannot match a newer
  // routine that reuses its entry.
  entry->id = m_NextId++;
  entry->owner = _Owner;
  // Ownership passes to the entry; without Release the parameter's destructor would destroy the
  // frame as well.
  entry->handle = _Routine.Release();
  Entry& e = *entry;
  // The entry is listed before its first step, so the routine can already be found by Stop and
  // StopAll while that step runs.
  m_Entries.push_back(std::move(entry));
  Resume(e);
  return RoutineHandle{e.id};
}

void RoutineScheduler::Resume(Entry& _Entry) {
  // A coroutine must not be destroyed while it executes. While this flag is set Stop and StopAll
  // only mark the entry, and the check after the step does the destroying.
  _Entry.running = true;
  _Entry.handle.resume();
  _Entry.running = false;
  if (_Entry.stopped || _Entry.handle.done()) EndEntry(_Entry);
}

void RoutineScheduler::EndEntry(Entry& _Entry) {
  // Set before destroy, which runs the destructors of the routine's locals: a Stop made from one
  // of them then skips this entry.
  _Entry.stopped = true;
  if (_Entry.handle) {
    _Entry.handle.destroy();
    _Entry.handle = nullptr;
  }
}

void RoutineScheduler::Stop(RoutineHandle _Handle) {
  for (auto& e : m_Entries) {
    if (e->id != _Handle.id || e->stopped) continue;
    e->stopped = true;
    if (!e->running) EndEntry(*e);
  }
}

void RoutineScheduler::StopAll(const Component* _Owner) {
  for (auto& e : m_Entries) {
    if (e->owner != _Owner || e->stopped) continue;
    e->stopped = true;
    if (!e->running) EndEntry(*e);
  }
}

const RoutineScheduler::Entry* RoutineScheduler::FindEntry(std::uint64_t _Id) const {
  for (const auto& e : m_Entries)
    if (e->id == _Id) return e.get();
  return nullptr;
}

bool RoutineScheduler::IsRunning(RoutineHandle _Handle) const {
  const Entry* e = FindEntry(_Handle.id);
  return e != nullptr && !e->stopped;
}

int RoutineScheduler::CountRunning(const Component* _Owner) const {
  return static_cast<int>(std::count_if(m_Entries.begin(), m_Entries.end(),
                                        [&](const auto& e) { return e->owner == _Owner && !e->stopped; }));
}

bool RoutineScheduler::IsDue(const Entry& _Entry) const {
  // Needs a live handle, so Step tests stopped first.
  const RoutineWait& w = _Entry.handle.promise().wait;
  // Nothing resumes in the frame it suspended in.
  if (w.frame >= Time::FrameCount()) return false;
  switch (w.kind) {
    case RoutineWait::Kind::NONE:
    case RoutineWait::Kind::FRAME: return true;
    case RoutineWait::Kind::GAME_TIME: return Time::TimeExact() >= w.until - 1e-6;
    case RoutineWait::Kind::REAL_TIME: return Time::RealTimeExact() >= w.until - 1e-6;
    // An empty condition counts as fulfilled; calling it would throw.
    case RoutineWait::Kind::CONDITION: return !w.condition || w.condition();
    // An unknown id counts as ended. If the awaited routine ends earlier in the same step, a
    // waiter further down the list resumes in that step.
    case RoutineWait::Kind::ROUTINE: return !IsRunning(RoutineHandle{w.routine});
  }
  return true;
}

void RoutineScheduler::Invoke(Component* _Owner, std::function<void()> _Call, float _Seconds) {
  std::unique_ptr<TimedCall> call = TakeSpare(m_Calls, m_SpareCalls);
  call->owner = _Owner;
  call->due = Time::TimeExact() + _Seconds;
  call->call = std::move(_Call);
  m_Calls.push_back(std::move(call));
}

void RoutineScheduler::CancelInvokes(const Component* _Owner) {
  // Marking instead of erasing keeps the indices Step is walking valid.
  for (auto& c : m_Calls)
    if (c->owner == _Owner) c->cancelled = true;
}

bool RoutineScheduler::IsInvoking(const Component* _Owner) const {
  return std::any_of(m_Calls.begin(), m_Calls.end(),
                     [&](const auto& c) { return c->owner == _Owner && !c->cancelled; });
}

void RoutineScheduler::Step() {
  // Entries started during this step are appended and not visited: their
  // first step already ran inside Start.
  const size_t count = m_Entries.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = *m_Entries[i];
    if (e.stopped || !IsDue(e)) continue;
    Resume(e);
  }
  // Counted after the routines ran, so a call they scheduled with no delay is made in this step;
  // one scheduled by another timed call waits for the next.
  const size_t calls = m_Calls.size();
  const double now = Time::TimeExact();
  for (size_t i = 0; i < calls; ++i) {
    TimedCall& c = *m_Calls[i];
    if (c.cancelled || now < c.due - 1e-6) continue;
    // Marked before the call, so IsInvoking no longer counts it while it runs.
    c.cancelled = true;
    auto call = std::move(c.call);
    call();
  }
  Compact();
}

// Without a spare every one made so far is in _Items: as many again are made
// at once (a vector's growth), so the rare frame that needs more routines
// than ever before is followed by many that need none.
template <class T>
std::unique_ptr<T> RoutineScheduler::TakeSpare(std::vector<std::unique_ptr<T>>& _Items,
                                               std::vector<std::unique_ptr<T>>& _Spares) {
  if (_Spares.empty()) {
    // Either list may come to hold every one there is.
    const size_t made = std::max<size_t>(c_FirstSpares, _Items.size());
    // Both lists get room for the total number of objects, so later moves between them do not
    // reallocate. With 32 in use and no spare, 32 more are made and each list has room for 64.
    _Items.reserve(_Items.size() + made);
    _Spares.reserve(_Items.size() + made);
    for (size_t i = 0; i < made; ++i) _Spares.push_back(std::make_unique<T>());
  }
  std::unique_ptr<T> spare = std::move(_Spares.back());
  _Spares.pop_back();
  return spare;
}

// Moves the finished ones to _Spares, keeping the order of the rest. A spare
// is cleared at once: a call's captures go now, not at its reuse.
template <class T, class Finished>
void RoutineScheduler::Recycle(std::vector<std::unique_ptr<T>>& _Items, std::vector<std::unique_ptr<T>>& _Spares,
                               Finished _Finished) {
  size_t kept = 0;
  for (auto& item : _Items) {
    if (_Finished(*item)) {
      *item = T{};
      _Spares.push_back(std::move(item));
    } else {
      // Closes the gaps in place: from A, B, C with B finished, C moves to slot 1. Before the
      // first gap a pointer is moved onto itself, which unique_ptr allows.
      _Items[kept++] = std::move(item);
    }
  }
  // The slots past kept hold only moved-from, null pointers.
  _Items.resize(kept);
}

// Finished entries and calls are kept for reuse: starting routines and timed
// calls during play then costs no allocation once the lists have grown.
void RoutineScheduler::Compact() {
  Recycle(m_Entries, m_SpareEntries, [](const Entry& _E) { return _E.stopped && !_E.running; });
  Recycle(m_Calls, m_SpareCalls, [](const TimedCall& _C) { return _C.cancelled; });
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
