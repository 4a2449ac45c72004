// The benchmarks' allocation counter: replaces the global operator new and
// delete of the benchmark program and counts every allocation.

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Atomic because any thread may allocate. Its constant initial value is in place before other
// files' static objects can allocate during start-up.
std::atomic<long> s_Allocations{0};
}

// Frees are not subtracted, so callers compare two readings. Relaxed order is enough for a plain
// count that guards no other data.
long AllocationCount() { return s_Allocations.load(std::memory_order_relaxed); }


// The replacements pair malloc with free themselves; GCC cannot see that.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t _Size) {
  s_Allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like exhausted memory here, so an empty request
  // asks for one byte.
  if (void* p = std::malloc(_Size ? _Size : 1)) return p;
  throw std::bad_alloc();
}
// Forwards without counting, since the single-object form already adds one.
void* operator new[](std::size_t _Size) { return operator new(_Size); }
void* operator new(std::size_t _Size, std::align_val_t _Align) {
  s_Allocations.fetch_add(1, std::memory_order_relaxed);
  const std::size_t align = static_cast<std::size_t>(_Align);
  // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 100 bytes at
  // 64 become 128.
  if (void* p = std::aligned_alloc(align, (_Size + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t _Size, std::align_val_t _Align) { return operator new(_Size, _Align); }
// Memory from malloc and aligned_alloc is released by the same free, so the forms below can ignore
// size and alignment.
void operator delete(void* _P) noexcept { std::free(_P); }
void operator delete[](void* _P) noexcept { std::free(_P); }
void operator delete(void* _P, std::size_t) noexcept { std::free(_P); }
void operator delete[](void* _P, std::size_t) noexcept { std::free(_P); }
void operator delete(void* _P, std::align_val_t) noexcept { std::free(_P); }
void operator delete[](void* _P, std::align_val_t) noexcept { std::free(_P); }
void operator delete(void* _P, std::size_t, std::align_val_t) noexcept { std::free(_P); }
void operator delete[](void* _P, std::size_t, std::align_val_t) noexcept { std::free(_P); }
#pragma GCC diagnostic pop
