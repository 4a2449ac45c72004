#pragma once
// BlockPool: recycled memory blocks for objects that come and go during play,
// so a steady frame loop stops asking the heap once every size it uses has
// been seen. Coroutine frames of routines are its main client.
//
//   BlockPool::Routines()     the pool of routine frames; it is never
//                             destroyed, so a frame freed during static
//                             destruction still has a pool to go back to
//   Allocate(size)            a block from the smallest size class that fits
//                             (64 bytes doubling up to 4096), reused when one
//                             is free; larger requests go to the heap
//   BlockPool::Free(block)    gives a block back to the class and pool it came
//                             from: each block carries that in a small header,
//                             so the size the caller passes is never trusted
//
// Blocks are kept once made. A size class that runs out doubles its blocks
// (at least c_FirstBatch), so growth comes in a few rare steps. Thread-safe. Under AddressSanitizer a free block is
// poisoned, so a use after free is still reported.

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace engine {

class BlockPool {
public:
  static constexpr std::size_t c_ClassCount = 7;
  static constexpr std::size_t c_SmallestBlock = 64;
  static constexpr std::size_t c_LargestBlock = c_SmallestBlock << (c_ClassCount - 1);
  static constexpr long c_FirstBatch = 16;

  static BlockPool& Routines();

  BlockPool() = default;
  ~BlockPool();
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  void* Allocate(std::size_t size);
  static void Free(void* block) noexcept;

  // For tests and benchmarks: blocks taken from the heap so far (pooled or
  // not), and blocks waiting for reuse.
  long BlocksMade() const;
  long FreeBlocks() const;

private:
  struct Header;

  static std::size_t ClassOf(std::size_t payload);
  static Header* HeaderOf(void* block);
  void Recycle(Header* header) noexcept;
  Header* Grow(std::size_t sizeClass);

  mutable std::mutex m_Mutex;
  std::array<Header*, c_ClassCount> m_Free{};  // chained through their headers
  std::array<long, c_ClassCount> m_MadeInClass{};
  long m_Made = 0;
  long m_FreeCount = 0;
};

}  // namespace engine
