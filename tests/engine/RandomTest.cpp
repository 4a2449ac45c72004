/*
 * Checks a shared static random generator by seeding it, drawing from it and comparing the
 * numbers. Since the state belongs to no object, a test that needs repeatable draws seeds first,
 * and a draw made anywhere else would shift what follows. The checks cover repeatability, pinned
 * sequences, the bounds of int and float ranges, evenness, and saving and restoring the state.
 */
#include "engine/Random.h"

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include <gtest/gtest.h>

using engine::Random;

namespace {

// Mixes the three kinds of draw in a fixed order, so a count of 16 gives 48 numbers. Ints below
// 1000 are exact as floats, so whole vectors can be compared with ==.
std::vector<float> Draws(int count) {
  std::vector<float> draws;
  for (int i = 0; i < count; ++i) {
    draws.push_back(Random::Value());
    draws.push_back(Random::Range(-3.0f, 8.0f));
    draws.push_back(static_cast<float>(Random::Range(0, 1000)));
  }
  return draws;
}

std::vector<float> DrawsFromSeed(int seed) {
  Random::InitState(seed);
  return Draws(16);
}

}  // namespace

TEST(RandomTest, SameSeedGivesSameDraws) {
  for (int seed : {0, 1, -1, 12345, INT_MAX, INT_MIN}) EXPECT_EQ(DrawsFromSeed(seed), DrawsFromSeed(seed)) << seed;
}

TEST(RandomTest, DifferentSeedsGiveDifferentDraws) {
  EXPECT_NE(DrawsFromSeed(0), DrawsFromSeed(1));
  EXPECT_NE(DrawsFromSeed(1), DrawsFromSeed(2));
  EXPECT_NE(DrawsFromSeed(-1), DrawsFromSeed(1));
}

// Levels seeded on one phone must come out the same on another, so the exact
// numbers are pinned (worked out apart from this code with a reference
// xorshift128); a change here breaks every stored seed.
TEST(RandomTest, DrawsAreTheSameOnEveryPlatform) {
  Random::InitState(12345);
  std::vector<int> ints;
  for (int i = 0; i < 8; ++i) ints.push_back(Random::Range(0, 100));
  EXPECT_EQ(ints, (std::vector<int>{16, 85, 12, 32, 13, 37, 37, 60}));

  // Seeding again restarts the sequence, and the two pinned lists agree: 0.1613, 0.8552 and 0.1299
  // times 100, rounded down, are the 16, 85 and 12 above.
  Random::InitState(12345);
  EXPECT_FLOAT_EQ(Random::Value(), 0.1613023430109024f);
  EXPECT_FLOAT_EQ(Random::Value(), 0.855272650718689f);
  EXPECT_FLOAT_EQ(Random::Value(), 0.1299462467432022f);
}

TEST(RandomTest, IntRangeCoversMinUpToButExcludingMax) {
  struct Case {
    int min, max;
  };
  for (Case c : {Case{0, 2}, Case{-3, 4}, Case{10, 11}, Case{-20, -10}}) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      int v = Random::Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      seen.insert(v);
    }
    // With the bounds asserted on every draw, a set as large as the range means that no value was
    // missed: -3 to 4 must give 7 different ints.
    EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min) << c.min << ".." << c.max;
  }
}

TEST(RandomTest, IntRangeGivesMinWhenRangeIsEmpty) {
  struct Case {
    int min, max;
  };
  // A max at or below min must give min, whatever state the generator is in. For INT_MAX and
  // INT_MIN even the difference of the two does not fit an int.
  for (Case c : {Case{5, 5}, Case{5, 2}, Case{0, -1}, Case{INT_MAX, INT_MIN}})
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(c.min, c.max), c.min) << c.min << ".." << c.max;
}

TEST(RandomTest, IntRangeSpanningAllIntsDoesNotOverflow) {
  Random::InitState(3);
  bool negative = false, positive = false;
  for (int i = 0; i < 200; ++i) {
    // The span here is 4294967295, which wraps to -1 in a 32-bit int. Seeing both signs shows that
    // the draws do not collapse to one end.
    int v = Random::Range(INT_MIN, INT_MAX);
    EXPECT_LT(v, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, FloatRangeStaysWithinBoundsInEitherOrder) {
  struct Case {
    float a, b;
  };
  for (Case c : {Case{-2.0f, 3.0f}, Case{3.0f, -2.0f}, Case{0.0f, 1e-6f}, Case{100.0f, 100.5f}}) {
    Random::InitState(11);
    float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    bool lowHalf = false, highHalf = false;
    for (int i = 0; i < 1000; ++i) {
      float v = Random::Range(c.a, c.b);
      ASSERT_GE(v, lo);
      // The upper end is allowed here, unlike in the int range.
      ASSERT_LE(v, hi);
      (v < (lo + hi) * 0.5f ? lowHalf : highHalf) = true;
    }
    EXPECT_TRUE(lowHalf && highHalf) << c.a << ".." << c.b;
  }
  EXPECT_EQ(Random::Range(4.25f, 4.25f), 4.25f);
}

TEST(RandomTest, ValueIsSpreadEvenlyOverTheUnitInterval) {
  Random::InitState(99);
  constexpr int c_Draws = 20000;
  int buckets[10] = {};
  for (int i = 0; i < c_Draws; ++i) {
    float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    // A draw of exactly 1.0 would give index 10, so it is counted in the last bucket.
    ++buckets[std::min(static_cast<int>(v * 10.0f), 9)];
  }
  // Each bucket expects 2000 draws and may be off by 400 either way.
  for (int count : buckets) EXPECT_NEAR(count, c_Draws / 10, c_Draws / 50);
}

TEST(RandomTest, RestoringStateRepeatsDrawsAndLeavesOthersUndisturbed) {
  Random::InitState(5);
  std::vector<float> expected = Draws(4);

  Random::InitState(5);
  Random::State saved = Random::GetState();
  Random::InitState(777);  // someone draws on the side with their own seed...
  Draws(10);
  Random::SetState(saved);  // ...and puts the shared generator back
  EXPECT_EQ(Draws(4), expected);
  EXPECT_NE(Random::GetState(), saved);
}

TEST(RandomTest, AnyStartGivesVaryingDraws) {
  // An all-zero state would make xorshift draw zeros forever.
  auto varies = [] {
    std::set<int> seen;
    // With 2^30 possible values, ten equal draws mean a stuck generator rather than chance.
    for (int i = 0; i < 10; ++i) seen.insert(Random::Range(0, 1 << 30));
    return seen.size() > 1;
  };
  Random::InitState(0);
  EXPECT_TRUE(varies());
  Random::InitFromTickCount();
  EXPECT_TRUE(varies());
  Random::SetState(Random::State{});
  EXPECT_TRUE(varies());
}
