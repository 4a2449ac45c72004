#pragma once
// Routine: work that spans frames, written as a C++20 coroutine on a component.
//
//   Routine Fade() { while (t < 1) { ...; co_await NextFrame{}; } }
//   StartRoutine(Fade())              first step runs inside this call
//   co_await NextFrame{}              resume next frame, after the per-frame steps
//   co_await WaitSeconds{s}           resume once s seconds of game time passed
//   co_await WaitRealSeconds{s}       the same in real time (ignores time scale)
//   co_await WaitUntil{pred}          resume on the first frame pred() holds
//   co_await handle                   resume once another routine has ended
//
// A stopped routine ends where it waits: the code after its co_await never
// runs, so completion callbacks written there are not called. Routines end
// with their component and when its object is deactivated.
//
// Write routines as member functions (arguments are copied into the routine);
// a capturing lambda that is itself a coroutine would outlive its captures.
//
// A routine's frame comes from BlockPool::Routines(): starting routines during
// play reuses the frames of routines that ended instead of asking the heap.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>

#include "engine/Coroutine.h"

namespace engine {

struct NextFrame {};
struct WaitSeconds {
  float seconds;
};
struct WaitRealSeconds {
  float seconds;
};
struct WaitUntil {
  std::function<bool()> condition;
};

// Names one started routine so it can be stopped or awaited.
struct RoutineHandle {
  std::uint64_t id = 0;
  bool IsValid() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

// What a suspended routine waits for; read by the scheduler.
struct RoutineWait {
  enum class Kind { NONE, FRAME, GAME_TIME, REAL_TIME, CONDITION, ROUTINE };
  Kind kind = Kind::NONE;
  long frame = 0;      // the frame it suspended in
  double until = 0.0;  // for the timed waits
  std::function<bool()> condition;
  std::uint64_t routine = 0;
};

class Routine {
public:
  struct promise_type {
    RoutineWait wait;

    static void* operator new(std::size_t size);
    static void operator delete(void* frame) noexcept;

    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    coro::suspend_always await_transform(NextFrame);
    coro::suspend_always await_transform(WaitSeconds wait);
    coro::suspend_always await_transform(WaitRealSeconds wait);
    coro::suspend_always await_transform(WaitUntil wait);
    coro::suspend_always await_transform(RoutineHandle other);
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : m_Handle(other.m_Handle) { other.m_Handle = nullptr; }
  Routine& operator=(Routine&&) = delete;
  ~Routine() {
    if (m_Handle) m_Handle.destroy();
  }

  // Hands the coroutine to the scheduler.
  Handle Release() {
    Handle h = m_Handle;
    m_Handle = nullptr;
    return h;
  }

private:
  explicit Routine(Handle handle) : m_Handle(handle) {}
  Handle m_Handle;
};

}  // namespace engine
