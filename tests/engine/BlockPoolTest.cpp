// BlockPool: which requests share a size class, that freed blocks come back
// for the same class only, and that routine frames are reused by the
// scheduler's frame loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/BlockPool.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/World.h"
#include "engine/platform/headless/HeadlessDriver.h"

using namespace engine;

namespace {

// Fills the whole request: a block from too small a class is an overflow that
// AddressSanitizer reports (EveryBlockHoldsItsWholeRequest checks it without).
void* Touch(void* block, std::size_t size) {
  std::memset(block, 0xAB, size);
  return block;
}

TEST(BlockPoolTest, AFreedBlockServesLaterRequestsOfItsOwnSizeClassOnly) {
  constexpr std::size_t c_Header = 16;
  struct Case {
    std::size_t first, second;
    bool reused;
    bool pooled;  // false: both went straight to the heap and back
  } cases[] = {
      {1, 48, true, true},                                       // both fit the 64-byte class
      {48, 49, false, true},                                     // 49 needs the 128-byte class
      {100, 40, false, true},                                    // a smaller request takes its own smaller class
      {BlockPool::c_LargestBlock - c_Header, 3000, true, true},  // the largest class
      {BlockPool::c_LargestBlock, BlockPool::c_LargestBlock, false, false},  // beyond it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
    BlockPool pool;
    void* first = Touch(pool.Allocate(c.first), c.first);
    BlockPool::Free(first);
    void* second = Touch(pool.Allocate(c.second), c.second);
    if (c.reused) {
      EXPECT_EQ(second, first);
    } else if (c.pooled) {
      EXPECT_NE(second, first);
    }
    BlockPool::Free(second);
    EXPECT_EQ(pool.FreeBlocks() > 0, c.pooled);
  }
}

// Without a sanitizer too: two blocks of a request, filled one after the
// other, leave each other's bytes alone (a class too small for the request
// would hand out blocks that overlap their neighbours).
TEST(BlockPoolTest, EveryBlockHoldsItsWholeRequest) {
  constexpr std::size_t c_Header = 16;
  for (std::size_t size : {std::size_t{1}, std::size_t{48}, std::size_t{49}, std::size_t{100}, std::size_t{2000},
                           BlockPool::c_LargestBlock - c_Header}) {
    SCOPED_TRACE(size);
    BlockPool pool;
    auto* first = static_cast<unsigned char*>(pool.Allocate(size));
    auto* second = static_cast<unsigned char*>(pool.Allocate(size));
    std::memset(second, 0x11, size);
    std::memset(first, 0xAB, size);
    EXPECT_EQ(std::count(second, second + size, 0x11), static_cast<std::ptrdiff_t>(size));
    std::memset(second, 0x11, size);
    EXPECT_EQ(std::count(first, first + size, 0xAB), static_cast<std::ptrdiff_t>(size));
    BlockPool::Free(first);
    BlockPool::Free(second);
  }
}

// A class that runs out doubles: growth comes in a few steps, not one
// allocation per new block.
TEST(BlockPoolTest, AClassThatRunsOutDoublesItsBlocks) {
  constexpr long c_B = BlockPool::c_FirstBatch;
  BlockPool pool;
  std::vector<void*> held;
  for (long i = 0; i <= 2 * c_B; ++i) {
    held.push_back(Touch(pool.Allocate(100), 100));
    const long expected = i < c_B ? c_B : i < 2 * c_B ? 2 * c_B : 4 * c_B;
    EXPECT_EQ(pool.BlocksMade(), expected) << i;
  }
  for (void* block : held) BlockPool::Free(block);
  EXPECT_EQ(pool.FreeBlocks(), 4 * c_B);
}

TEST(BlockPoolTest, BlocksKeepTheHeapsAlignmentAndGoBackToTheirOwnPool) {
  BlockPool a;
  BlockPool b;
  std::vector<void*> blocks;
  for (std::size_t size : {8u, 24u, 200u, 1000u, 5000u}) {
    void* block = a.Allocate(size);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u) << size;
    blocks.push_back(Touch(block, size));
  }
  const long pooled = a.FreeBlocks();
  for (void* block : blocks) BlockPool::Free(block);
  EXPECT_EQ(a.FreeBlocks(), pooled + 4);  // the 5000-byte one went back to the heap
  EXPECT_EQ(b.FreeBlocks(), 0);
  BlockPool::Free(nullptr);
}

TEST(BlockPoolDeathTest, ABlockFreedTwiceStopsTheProgram) {
  BlockPool pool;
  void* block = pool.Allocate(32);
  BlockPool::Free(block);
  EXPECT_DEATH(BlockPool::Free(block), "");
}

class Looper : public Component {
public:
  int m_Ends = 0;
  Routine Short(int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    ++m_Ends;
  }
  // A frame well above the small classes.
  Routine Big() {
    char scratch[1500];
    std::memset(scratch, 1, sizeof scratch);
    co_await NextFrame{};
    m_Ends += scratch[sizeof scratch - 1];
  }
};

TEST(BlockPoolTest, RoutinesThatEndLeaveTheirFramesForTheNextOnes) {
  HeadlessDriver driver(HeadlessOptions{.loadBuildScenes = false});
  auto* looper = driver.GetWorld().CreateGameObject("L")->AddComponent<Looper>();
  auto round = [&] {
    for (int i = 0; i < 5; ++i) looper->StartRoutine(looper->Short(i % 3));
    looper->StartRoutine(looper->Big());
    driver.Step(3);
  };
  round();
  const long made = BlockPool::Routines().BlocksMade();
  for (int i = 0; i < 10; ++i) round();
  EXPECT_EQ(looper->m_Ends, 11 * 6);
  EXPECT_EQ(BlockPool::Routines().BlocksMade(), made);

  // Stopped and never-started routines give their frames back too.
  looper->StartRoutine(looper->Short(10));
  looper->StopAllRoutines();
  { Routine unused = looper->Short(1); }
  driver.Step();
  round();
  EXPECT_EQ(BlockPool::Routines().BlocksMade(), made);
}

// Destroyed after main returns, after the static objects made after it, the
// pool among them: the frame must still find its pool's storage alive
// (AddressSanitizer reports it otherwise).
std::vector<Routine> s_LeftForExit;

TEST(BlockPoolTest, AFrameFreedDuringStaticDestructionStillHasItsPool) {
  HeadlessDriver driver(HeadlessOptions{.loadBuildScenes = false});
  auto* looper = driver.GetWorld().CreateGameObject("L")->AddComponent<Looper>();
  s_LeftForExit.push_back(looper->Short(1));
}

}  // namespace
