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
  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component* owner);
  bool IsRunning(RoutineHandle handle) const;
  int CountRunning(const Component* owner) const;

  // A call after seconds of game time; cancelled with its owner.
  void Invoke(Component* owner, std::function<void()> call, float seconds);
  void CancelInvokes(const Component* owner);
  bool IsInvoking(const Component* owner) const;

  // The frame loop's routine step: resumes every routine whose wait is over,
  // then makes the timed calls that have come due.
  void Step();
  // Recycles ended routines and made calls now, as a step does after its
  // pass (a scene loaded outside the frame loop would otherwise leave every
  // ended one for each later StopAll to walk past); nothing during a step.
  void DropEnded();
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

  void Resume(Entry& entry);
  bool IsDue(const Entry& entry) const;
  void EndEntry(Entry& entry);
  void Compact();
  const Entry* FindEntry(std::uint64_t id) const;
  template <class T>
  static std::unique_ptr<T> TakeSpare(std::vector<std::unique_ptr<T>>& items, std::vector<std::unique_ptr<T>>& spares);
  template <class T, class Finished>
  static void Recycle(std::vector<std::unique_ptr<T>>& items, std::vector<std::unique_ptr<T>>& spares,
                      Finished finished);

  std::vector<std::unique_ptr<Entry>> m_Entries;
  std::vector<std::unique_ptr<TimedCall>> m_Calls;
  // Ended entries and made calls, cleared, waiting to be reused.
  std::vector<std::unique_ptr<Entry>> m_SpareEntries;
  std::vector<std::unique_ptr<TimedCall>> m_SpareCalls;
  std::uint64_t m_NextId = 1;
  bool m_Stepping = false;
};

}  // namespace engine
