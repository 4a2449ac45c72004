#include "engine/BlockPool.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define STRADDLE_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define STRADDLE_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define STRADDLE_POISON(address, size) ((void)(address), (void)(size))
#define STRADDLE_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace engine {

// In front of every block; the payload follows at the heap's own alignment.
// The chain of free blocks runs through the headers, which stay unpoisoned:
// the leak checker then still sees every free block held by the pool.
struct alignas(std::max_align_t) BlockPool::Header {
  union {
    BlockPool* pool;  // in use
    Header* next;     // free
  };
  std::uint32_t sizeClass;  // c_ClassCount: a large block straight from the heap
  std::uint32_t state;
};

namespace {
constexpr std::uint32_t c_InUse = 0x55534544u;
constexpr std::uint32_t c_Idle = 0x46524545u;

std::size_t BlockBytes(std::size_t sizeClass) { return BlockPool::c_SmallestBlock << sizeClass; }
}  // namespace

BlockPool& BlockPool::Routines() {
  // Deliberately never destroyed: coroutine frames may be freed by static
  // objects (a world, an event's captured routine) after any pool destructor
  // would have run.
  static BlockPool* s_Pool = new BlockPool();
  return *s_Pool;
}

BlockPool::~BlockPool() {
  for (Header*& head : m_Free) {
    while (head) {
      Header* header = head;
      head = header->next;
      STRADDLE_UNPOISON(header, BlockBytes(header->sizeClass));
      ::operator delete(header);
    }
  }
}

std::size_t BlockPool::ClassOf(std::size_t payload) {
  const std::size_t bytes = payload + sizeof(Header);
  std::size_t sizeClass = 0;
  while (sizeClass < c_ClassCount && BlockBytes(sizeClass) < bytes) ++sizeClass;
  return sizeClass;
}

BlockPool::Header* BlockPool::HeaderOf(void* block) { return static_cast<Header*>(block) - 1; }

void* BlockPool::Allocate(std::size_t size) {
  const std::size_t sizeClass = ClassOf(size);
  Header* header = nullptr;
  if (sizeClass < c_ClassCount) {
    std::lock_guard lock(m_Mutex);
    if (!m_Free[sizeClass]) m_Free[sizeClass] = Grow(sizeClass);
    header = m_Free[sizeClass];
    m_Free[sizeClass] = header->next;
    --m_FreeCount;
    STRADDLE_UNPOISON(header, BlockBytes(sizeClass));
  } else {
    {
      std::lock_guard lock(m_Mutex);
      ++m_Made;
    }
    header = static_cast<Header*>(::operator new(size + sizeof(Header)));
  }
  header->pool = this;
  header->sizeClass = static_cast<std::uint32_t>(sizeClass);
  header->state = c_InUse;
  return header + 1;
}

// As many new blocks as the class has, chained and poisoned like free ones.
BlockPool::Header* BlockPool::Grow(std::size_t sizeClass) {
  const long count = std::max(c_FirstBatch, m_MadeInClass[sizeClass]);
  Header* chain = nullptr;
  for (long i = 0; i < count; ++i) {
    auto* header = static_cast<Header*>(::operator new(BlockBytes(sizeClass)));
    header->next = chain;
    header->sizeClass = static_cast<std::uint32_t>(sizeClass);
    header->state = c_Idle;
    STRADDLE_POISON(header + 1, BlockBytes(sizeClass) - sizeof(Header));
    chain = header;
  }
  m_MadeInClass[sizeClass] += count;
  m_Made += count;
  m_FreeCount += count;
  return chain;
}

void BlockPool::Free(void* block) noexcept {
  if (!block) return;
  Header* header = HeaderOf(block);
  // A block given back twice would be handed out twice: stop here, as the
  // heap itself would.
  if (header->state != c_InUse) std::abort();
  if (header->sizeClass >= c_ClassCount) {
    header->state = c_Idle;
    ::operator delete(header);
    return;
  }
  header->pool->Recycle(header);
}

void BlockPool::Recycle(Header* header) noexcept {
  header->state = c_Idle;
  std::lock_guard lock(m_Mutex);
  header->next = m_Free[header->sizeClass];
  m_Free[header->sizeClass] = header;
  ++m_FreeCount;
  // The header stays readable so a second Free is caught; the rest is poisoned.
  STRADDLE_POISON(header + 1, BlockBytes(header->sizeClass) - sizeof(Header));
}

long BlockPool::BlocksMade() const {
  std::lock_guard lock(m_Mutex);
  return m_Made;
}

long BlockPool::FreeBlocks() const {
  std::lock_guard lock(m_Mutex);
  return m_FreeCount;
}

}  // namespace engine
