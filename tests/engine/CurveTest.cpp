/*
 * Checks the value of an animation curve at its keys, between them and outside them, and the order
 * in which keys are kept. A key holds time, value, incoming tangent and outgoing tangent, in that
 * order, and tangents left out are flat. Most expected values are worked by hand from cubic
 * Hermite segments, while steps, shared times and equal end times cover the inputs that could
 * break that arithmetic.
 */
#include "engine/Curve.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

using engine::AnimationCurve;
using engine::Keyframe;

namespace {
constexpr float c_Tolerance = 1e-5f;
// As a tangent, this marks a step instead of a slope.
constexpr float c_Infinity = std::numeric_limits<float>::infinity();
}  // namespace

TEST(CurveTest, EmptyCurveIsZeroAndOneKeyIsItsValueEverywhere) {
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
  // The slopes of 3 and -3 are there to show that a lone key does not extend along its tangents.
  AnimationCurve single({{2.0f, 7.0f, 3.0f, -3.0f}});
  for (float time : {-10.0f, 2.0f, 2.5f, 100.0f}) EXPECT_EQ(single.Evaluate(time), 7.0f) << time;
}

TEST(CurveTest, PassesThroughKeysAndHoldsTheEndsOutside) {
  AnimationCurve curve({{0.0f, 1.0f, 0.0f, 2.0f}, {1.0f, 3.0f, -1.0f, 4.0f}, {3.0f, -2.0f, 5.0f, 0.0f}});
  struct Case {
    float time, value;
  };
  // Times outside the keys take the nearest end's value, however far away they are.
  for (Case c : {Case{0.0f, 1.0f}, Case{1.0f, 3.0f}, Case{3.0f, -2.0f}, Case{-0.5f, 1.0f}, Case{-1e6f, 1.0f},
                 Case{3.5f, -2.0f}, Case{1e6f, -2.0f}})
    EXPECT_NEAR(curve.Evaluate(c.time), c.value, c_Tolerance) << c.time;
}

TEST(CurveTest, LinearMatchesLerp) {
  // The slope is (10 - 2) / (5 - 1) = 2, so time 4.5 gives 9.
  AnimationCurve line = AnimationCurve::Linear(1.0f, 2.0f, 5.0f, 10.0f);
  for (float time : {1.0f, 2.0f, 3.0f, 4.5f, 5.0f})
    EXPECT_NEAR(line.Evaluate(time), 2.0f + (time - 1.0f) * 2.0f, c_Tolerance) << time;
}

// Hand-worked from the Hermite basis with tangents scaled by the segment's
// duration. The left key's inTangent and the right key's outTangent lie
// outside the segment and must not matter.
TEST(CurveTest, HermiteBetweenKeysUsesOutgoingAndIncomingTangents) {
  struct Case {
    const char* name;
    Keyframe left, right;
    float time, expected;
  };
  // In the first case the segment lasts 2 and time 1 is halfway. The left slope adds 0.125 * 2 * 1
  // = 0.25 and the right value adds 0.5, giving 0.75. In the second, the right slope adds -0.125 *
  // 2 * 3 = -0.75, giving -0.25.
  const Case cases[] = {
      {"left slope only", {0.0f, 0.0f, 5.0f, 1.0f}, {2.0f, 1.0f, 0.0f, -7.0f}, 1.0f, 0.75f},
      {"right slope only", {0.0f, 0.0f}, {2.0f, 1.0f, 3.0f, 0.0f}, 1.0f, -0.25f},
      {"flat ends are smoothstep", {0.0f, 0.0f}, {1.0f, 1.0f}, 0.25f, 0.15625f},
      {"offset start, long segment", {1.0f, 2.0f, 0.0f, -1.0f}, {3.0f, 2.0f}, 1.5f, 1.71875f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(AnimationCurve({c.left, c.right}).Evaluate(c.time), c.expected, c_Tolerance) << c.name;
}

// An infinite tangent on either side of the segment, of either sign, makes it a step. Put into the
// Hermite sum it would give no finite value, hence the exact comparisons.
TEST(CurveTest, InfiniteTangentHoldsTheLeftValueUntilTheNextKey) {
  AnimationCurve leaving({{0.0f, 1.0f, 0.0f, c_Infinity}, {1.0f, 5.0f}});
  AnimationCurve arriving({{0.0f, 1.0f}, {1.0f, 5.0f, -c_Infinity, 0.0f}});
  for (const AnimationCurve& step : {leaving, arriving}) {
    EXPECT_EQ(step.Evaluate(0.5f), 1.0f);
    EXPECT_EQ(step.Evaluate(0.999f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
  }
}

TEST(CurveTest, KeysAreSortedByTime) {
  AnimationCurve curve({{2.0f, 20.0f}, {0.0f, 0.0f}, {1.0f, 10.0f}});
  ASSERT_EQ(curve.Length(), 3);
  EXPECT_EQ(curve.Keys()[0].time, 0.0f);
  EXPECT_EQ(curve.Keys()[1].time, 1.0f);
  EXPECT_EQ(curve.Keys()[2].time, 2.0f);
  EXPECT_NEAR(curve.Evaluate(1.0f), 10.0f, c_Tolerance);

  // AddKey returns the index where the key lands after sorting: 0.5 goes between 0 and 1, and 5.0
  // goes last of five.
  EXPECT_EQ(curve.AddKey({0.5f, -4.0f}), 1);
  EXPECT_EQ(curve.AddKey({5.0f, 1.0f}), 4);
  EXPECT_EQ(curve.Keys()[1].value, -4.0f);
  EXPECT_NEAR(curve.Evaluate(0.5f), -4.0f, c_Tolerance);
  EXPECT_NEAR(curve.Evaluate(9.0f), 1.0f, c_Tolerance);
}

TEST(CurveTest, KeysSharingATimeJumpWithoutDividingByZero) {
  AnimationCurve jump({{0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 5.0f}, {2.0f, 5.0f}});
  EXPECT_TRUE(std::isfinite(jump.Evaluate(1.0f)));
  // At the shared time the later of the two keys decides; just before it the curve is still
  // nearing 1.
  EXPECT_NEAR(jump.Evaluate(1.0f), 5.0f, c_Tolerance);
  EXPECT_LT(jump.Evaluate(0.99f), 1.0f);
}

TEST(CurveTest, ReadyMadeShapes) {
  EXPECT_NEAR(AnimationCurve::Constant(0.0f, 2.0f, 3.0f).Evaluate(1.3f), 3.0f, c_Tolerance);
  AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 10.0f, 2.0f, 20.0f);
  EXPECT_NEAR(ease.Evaluate(1.0f), 15.0f, c_Tolerance);
  // Time 0.5 is a quarter of the way, where smoothstep gives 0.15625, so the value is 11.5625.
  EXPECT_NEAR(ease.Evaluate(0.5f), 10.0f + 10.0f * 0.15625f, c_Tolerance);
  // Equal start and end times would divide by zero for the slope.
  AnimationCurve instant = AnimationCurve::Linear(1.0f, 4.0f, 1.0f, 8.0f);
  // Only the start key is kept, so the curve holds 4 and the end value 8 is dropped.
  EXPECT_EQ(instant.Length(), 1);
  EXPECT_EQ(instant.Evaluate(1.0f), 4.0f);
}
