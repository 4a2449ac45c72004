/*
 * Checks a spline path through its queries by distance, by fraction of the length, and for
 * direction, normal and rotation. Simple shapes with answers known by hand come first, then
 * properties sampled in small steps along a curve, then input with too few or repeated points.
 * Each test builds its own paths and shares no state with the others. Sampling loops run on the
 * path's own Length, so a wrong length also shifts where the other checks look.
 */
#include "engine/Path.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

using engine::Path;
using engine::Quaternion;
using engine::Vector3;
namespace Vec = engine::Vec;
namespace Mathf = engine::Mathf;

namespace {

constexpr float c_Tolerance = 1e-4f;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = c_Tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

std::vector<Vector3> CirclePoints(float radius, int count) {
  std::vector<Vector3> points;
  for (int i = 0; i < count; ++i) {
    // Dividing by count, not count - 1, leaves the last point one step short of the first: 12
    // points end at 330 degrees and the loop closes the rest.
    float angle = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(count);
    points.emplace_back(radius * std::cos(angle), 0.0f, radius * std::sin(angle));
  }
  return points;
}

// A bending, climbing open path to check properties that hold anywhere.
Path WindingPath() { return Path({{0, 0, 0}, {2, 0, 5}, {-1, 2, 9}, {3, 1, 14}, {3, 0, 20}}); }

}  // namespace

TEST(PathTest, StraightTwoPointPathIsTheSegment) {
  Path path({{1, 0, 2}, {1, 0, 12}});
  EXPECT_NEAR(path.Length(), 10.0f, c_Tolerance);
  struct Case {
    float distance;
    Vector3 point;
  };
  for (Case c : {Case{0.0f, {1, 0, 2}}, Case{5.0f, {1, 0, 7}}, Case{10.0f, {1, 0, 12}}, Case{2.5f, {1, 0, 4.5f}}})
    ExpectNear(path.GetPointAtDistance(c.distance), c.point);
  // Time is a fraction of the length, so 0.5 of 10 is 5 along from z = 2, which gives 7.
  ExpectNear(path.GetPointAtTime(0.5f), {1, 0, 7});
  ExpectNear(path.GetDirectionAtDistance(3.0f), Vec::Forward);
}

TEST(PathTest, OpenPathStopsAtItsEnds) {
  Path path({{0, 0, 0}, {0, 0, 4}, {3, 0, 8}});
  struct Case {
    float distance;
    float clampedTo;
  };
  for (Case c : {Case{-5.0f, 0.0f}, Case{-1e6f, 0.0f}, Case{path.Length() + 3.0f, path.Length()}}) {
    ExpectNear(path.GetPointAtDistance(c.distance), path.GetPointAtDistance(c.clampedTo));
    ExpectNear(path.GetDirectionAtDistance(c.distance), path.GetDirectionAtDistance(c.clampedTo));
  }
  ExpectNear(path.GetPointAtTime(2.0f), {3, 0, 8});
  ExpectNear(path.GetPointAtTime(-1.0f), {0, 0, 0});
}

// Distances wrap both ways and over several laps. A plain fmod would not do, as it keeps the sign
// of its input: -0.5 has to become length - 0.5.
TEST(PathTest, LoopWrapsAroundAndCloses) {
  Path loop({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}}, true);
  ASSERT_TRUE(loop.IsLoop());
  float length = loop.Length();
  ExpectNear(loop.GetPointAtDistance(length), {0, 0, 0});
  for (float d : {0.5f, 3.0f, 7.25f}) {
    ExpectNear(loop.GetPointAtDistance(d + length), loop.GetPointAtDistance(d));
    ExpectNear(loop.GetPointAtDistance(d - 2.0f * length), loop.GetPointAtDistance(d));
    ExpectNear(loop.GetPointAtDistance(-d), loop.GetPointAtDistance(length - d));
  }
  ExpectNear(loop.GetPointAtTime(1.25f), loop.GetPointAtTime(0.25f));
  // The heading carries smoothly across the seam.
  ExpectNear(loop.GetDirectionAtDistance(length - 1e-3f), loop.GetDirectionAtDistance(1e-3f), 1e-2f);
}

// A last point equal to the first is already joined by the loop, and kept as its own it would make
// a closing segment of no length.
TEST(PathTest, RepeatedClosingPointDoesNotAddASegment) {
  Path closed({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}}, true);
  Path repeated({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}, {0, 0, 0}}, true);
  EXPECT_NEAR(repeated.Length(), closed.Length(), c_Tolerance);
}

TEST(PathTest, CircleOfPointsHasCircumferenceLength) {
  constexpr float c_Radius = 5.0f;
  Path circle(CirclePoints(c_Radius, 12), true);
  // The circumference is about 31.42 and the tolerance 0.16. Straight lines between the 12 points
  // add up to only 31.06, so the length has to be measured along the curve.
  EXPECT_NEAR(circle.Length(), 2.0f * Mathf::PI * c_Radius, 2.0f * Mathf::PI * c_Radius * 0.005f);
  for (int i = 0; i < 50; ++i) {
    float d = circle.Length() * static_cast<float>(i) / 50.0f;
    // The middle of a straight chord would lie at 4.83, outside the 1% allowed.
    EXPECT_NEAR(Vec::Magnitude(circle.GetPointAtDistance(d)), c_Radius, c_Radius * 0.01f) << d;
  }
}

TEST(PathTest, CurvePassesThroughEveryControlPoint) {
  Path path = WindingPath();
  for (const Vector3& point : path.Points()) {
    float nearest = 1e9f;
    // Samples 0.01 apart leave a control point at most 0.005 from one, or just under 0.01 at the
    // far end, where the last sample may fall short.
    for (float d = 0.0f; d <= path.Length(); d += 0.01f)
      nearest = std::min(nearest, Vec::Distance(path.GetPointAtDistance(d), point));
    EXPECT_LT(nearest, 0.01f);
  }
}

TEST(PathTest, ShortTurnBetweenLongStretchesDoesNotOvershoot) {
  // Between the two close points an evenly parametrised spline swings out a
  // third of a unit past the corner and doubles back; the centripetal one
  // stays inside the box the two points span.
  Path path({{0, 0, 0}, {10, 0, 0}, {10.5f, 0, 0.5f}, {10.5f, 0, 10}});
  int nearCorner = 0;
  for (float d = 0.0f; d <= path.Length(); d += 0.01f) {
    Vector3 p = path.GetPointAtDistance(d);
    // Keeps just the samples by the corner, which leaves two sides of the box to check: x up to
    // 10.5 and z down to 0.
    if (p.x < 10.0f || p.z > 0.5f) continue;
    ++nearCorner;
    EXPECT_LE(p.x, 10.5f + c_Tolerance) << d;
    EXPECT_GE(p.z, -c_Tolerance) << d;
  }
  // Guards against a filter that skips everything. The diagonal between the close points is about
  // 0.7 long, some 70 samples.
  EXPECT_GT(nearCorner, 10);
}

TEST(PathTest, FrameIsOrthonormalAndFollowsTheCurve) {
  Path path = WindingPath();
  // Stops before the end, where an open path clamps and the point ahead would be the same point,
  // leaving no direction to compare.
  for (float d = 0.0f; d < path.Length(); d += 0.37f) {
    Vector3 direction = path.GetDirectionAtDistance(d);
    Vector3 normal = path.GetNormalAtDistance(d);
    EXPECT_NEAR(Vec::Magnitude(direction), 1.0f, c_Tolerance);
    EXPECT_NEAR(Vec::Magnitude(normal), 1.0f, c_Tolerance);
    EXPECT_NEAR(glm::dot(direction, normal), 0.0f, c_Tolerance);
    // The direction points where the path goes next.
    Vector3 ahead = Vec::Normalized(path.GetPointAtDistance(d + 0.01f) - path.GetPointAtDistance(d));
    EXPECT_GT(glm::dot(direction, ahead), 0.99f) << d;

    Quaternion rotation = path.GetRotationAtDistance(d);
    ExpectNear(rotation * Vec::Forward, direction, 1e-3f);
    ExpectNear(rotation * Vec::Left, normal, 1e-3f);
  }
}

TEST(PathTest, NormalComesFromTheUpOfEachPoint) {
  // With +y up, heading +z, the normal points to -x (the left).
  Path flat({{0, 0, 0}, {0, 0, 10}});
  ExpectNear(flat.GetNormalAtDistance(5.0f), {-1, 0, 0});
  // Banked over to +x up by the end: the normal turns from -x to +y.
  Path banked({{0, 0, 0}, {0, 0, 10}}, false, {{0, 1, 0}, {1, 0, 0}});
  ExpectNear(banked.GetNormalAtDistance(0.0f), {-1, 0, 0});
  ExpectNear(banked.GetNormalAtDistance(10.0f), {0, 1, 0});
  // Halfway the up is (1, 1, 0) normalised, and the heading +z crossed with it gives (-1, 1, 0)
  // normalised.
  ExpectNear(banked.GetNormalAtDistance(5.0f), Vec::Normalized({-1, 1, 0}));
}

TEST(PathTest, VerticalStretchKeepsAValidNormal) {
  // Heading straight along the up leaves no cross product to take.
  Path climb({{0, 0, 0}, {0, 0, 5}, {0, 10, 5}, {0, 20, 5}});
  for (float d = 0.0f; d <= climb.Length(); d += 0.5f) {
    // Only unit length and a right angle to the heading are asked for, since many normals fit a
    // vertical stretch.
    Vector3 normal = climb.GetNormalAtDistance(d);
    EXPECT_NEAR(Vec::Magnitude(normal), 1.0f, c_Tolerance) << d;
    EXPECT_NEAR(glm::dot(normal, climb.GetDirectionAtDistance(d)), 0.0f, c_Tolerance) << d;
  }
}

TEST(PathTest, DegenerateInputGivesFiniteAnswers) {
  Path empty;
  EXPECT_EQ(empty.Length(), 0.0f);
  ExpectNear(empty.GetPointAtDistance(3.0f), Vec::Zero);
  ExpectNear(empty.GetDirectionAtDistance(3.0f), Vec::Forward);

  // One point makes a loop of length 0, and wrapping a distance by that would give NaN.
  Path single({{2, 3, 4}}, true);
  EXPECT_EQ(single.Length(), 0.0f);
  ExpectNear(single.GetPointAtDistance(-1.0f), {2, 3, 4});
  ExpectNear(single.GetPointAtTime(0.5f), {2, 3, 4});

  // Repeated points would make the spline's knot spacing zero.
  Path repeats({{0, 0, 0}, {0, 0, 0}, {0, 0, 5}, {0, 0, 5}, {5, 0, 5}});
  // Checked first because a NaN length would end the loop below before its first sample.
  EXPECT_TRUE(std::isfinite(repeats.Length()));
  for (float d = 0.0f; d <= repeats.Length(); d += 0.25f) {
    Vector3 p = repeats.GetPointAtDistance(d);
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << d;
    EXPECT_NEAR(Vec::Magnitude(repeats.GetDirectionAtDistance(d)), 1.0f, c_Tolerance) << d;
  }
  // Points still returns all five as given, however the curve treats the repeated ones.
  EXPECT_EQ(repeats.Points().size(), 5u);
}
