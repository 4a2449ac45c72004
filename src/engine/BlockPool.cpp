#include "engine/BlockPool.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define STRADDLE_POISON(_Address, _Size) ASAN_POISON_MEMORY_REGION(_Address, _Size)
#define STRADDLE_UNPOISON(_Address, _Size) ASAN_UNPOISON_MEMORY_REGION(_Address, _Size)
#else
#define STRADDLE_POISON(_Address, _Size) ((void)(_Address), (void)(_Size))
#define STRADDLE_UNPOISON(_Address, _Size) ((void)(_Address), (void)(_Size))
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

std::size_t BlockBytes(std::size_t _Class) { return BlockPool::c_SmallestBlock << _Class; }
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

std::size_t BlockPool::ClassOf(std::size_t _Payload) {
  const std::size_t bytes = _Payload + sizeof(Header);
  std::size_t sizeClass = 0;
  while (sizeClass < c_ClassCount && BlockBytes(sizeClass) < bytes) ++sizeClass;
  return sizeClass;
}

BlockPool::Header* BlockPool::HeaderOf(void* _Block) { return static_cast<Header*>(_Block) - 1; }

void* BlockPool::Allocate(std::size_t _Size) {
  const std::size_t sizeClass = ClassOf(_Size);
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
    header = static_cast<Header*>(::operator new(_Size + sizeof(Header)));
  }
  header->pool = this;
  header->sizeClass = static_cast<std::uint32_t>(sizeClass);
  header->state = c_InUse;
  return header + 1;
}

// As many new blocks as the class has, chained and poisoned like free ones.
BlockPool::Header* BlockPool::Grow(std::size_t _Class) {
  const long count = std::max(c_FirstBatch, m_MadeInClass[_Class]);
  Header* chain = nullptr;
  for (long i = 0; i < count; ++i) {
    auto* header = static_cast<Header*>(::operator new(BlockBytes(_Class)));
    header->next = chain;
    header->sizeClass = static_cast<std::uint32_t>(_Class);
    header->state = c_Idle;
    STRADDLE_POISON(header + 1, BlockBytes(_Class) - sizeof(Header));
    chain = header;
  }
  m_MadeInClass[_Class] += count;
  m_Made += count;
  m_FreeCount += count;
  return chain;
}

void BlockPool::Free(void* _Block) noexcept {
  if (!_Block) return;
  Header* header = HeaderOf(_Block);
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

void BlockPool::Recycle(Header* _Header) noexcept {
  _Header->state = c_Idle;
  std::lock_guard lock(m_Mutex);
  _Header->next = m_Free[_Header->sizeClass];
  m_Free[_Header->sizeClass] = _Header;
  ++m_FreeCount;
  // The header stays readable so a second Free is caught; the rest is poisoned.
  STRADDLE_POISON(_Header + 1, BlockBytes(_Header->sizeClass) - sizeof(Header));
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
