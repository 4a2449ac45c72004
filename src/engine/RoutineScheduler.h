#pragma once
// RoutineScheduler: runs the routines and timed calls of one world.
//
// Routines are stepped in the order they were started; a routine started
// during a step was already run once by its Start and waits like any other.
// Stopping marks the routine; a routine that stops itself from inside its own
// step is ended as soon as that step returns. Ended entries and timed calls
// are kept and reused, so a steady game starts them without allocating.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Routine.h"

namespace engine {

class Component;

class RoutineScheduler {
public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the first step now; returns a handle even if it already ended.
  RoutineHandle Start(Component* _Owner, Routine _Routine);
  void Stop(RoutineHandle _Handle);
  void StopAll(const Component* _Owner);
  bool IsRunning(RoutineHandle _Handle) const;
  int CountRunning(const Component* _Owner) const;

  // A call after _Seconds of game time; cancelled with its owner.
  void Invoke(Component* _Owner, std::function<void()> _Call, float _Seconds);
  void CancelInvokes(const Component* _Owner);
  bool IsInvoking(const Component* _Owner) const;

  // The frame loop's routine step: resumes every routine whose wait is over,
  // then makes the timed calls that have come due.
  void Step();
  void Clear();

private:
  struct Entry {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    Routine::Handle handle;
    bool running = false;
    bool stopped = false;
  };
  struct TimedCall {
    Component* owner = nullptr;
    double due = 0.0;
    std::function<void()> call;
    bool cancelled = false;
  };

  // A level runs a few dozen routines at a time.
  static constexpr size_t c_FirstSpares = 32;

  void Resume(Entry& _Entry);
  bool IsDue(const Entry& _Entry) const;
  void EndEntry(Entry& _Entry);
  void Compact();
  const Entry* FindEntry(std::uint64_t _Id) const;
  template <class T>
  static std::unique_ptr<T> TakeSpare(std::vector<std::unique_ptr<T>>& _Items,
                                      std::vector<std::unique_ptr<T>>& _Spares);
  template <class T, class Finished>
  static void Recycle(std::vector<std::unique_ptr<T>>& _Items, std::vector<std::unique_ptr<T>>& _Spares,
                      Finished _Finished);

  std::vector<std::unique_ptr<Entry>> m_Entries;
  std::vector<std::unique_ptr<TimedCall>> m_Calls;
  // Ended entries and made calls, cleared, waiting to be reused.
  std::vector<std::unique_ptr<Entry>> m_SpareEntries;
  std::vector<std::unique_ptr<TimedCall>> m_SpareCalls;
  std::uint64_t m_NextId = 1;
};

}  // namespace engine
