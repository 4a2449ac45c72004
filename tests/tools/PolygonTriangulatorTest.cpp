// The triangulation step: no point added or moved, closed rings, holes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tools/PolygonTriangulator.h"

namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using tools::PolygonRing;
using tools::PolygonTriangulation;
using tools::PolygonTriangulator;
using tools::Vector2;
using tools::Vector3;

// A ring in the x-z plane at height y, its UVs the (x, z).
PolygonRing Ring(std::vector<Vector2> xz, float y = 0.0f) {
  PolygonRing ring;
  for (const Vector2& p : xz) {
    ring.m_Points.emplace_back(p.x, y + 0.25f * p.x, p.y);  // tilted, so y must come through untouched
    ring.m_Uvs.push_back(p);
  }
  return ring;
}

double Area(const PolygonTriangulation& tIn) {
  double area = 0.0;
  for (std::size_t t = 0; t < tIn.m_Triangles.size(); t += 3) {
    const Vector2 a = tIn.m_Uvs[static_cast<std::size_t>(tIn.m_Triangles[t])];
    const Vector2 b = tIn.m_Uvs[static_cast<std::size_t>(tIn.m_Triangles[t + 1])];
    const Vector2 c = tIn.m_Uvs[static_cast<std::size_t>(tIn.m_Triangles[t + 2])];
    area += ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2.0;  // positive: counter-clockwise
  }
  return area;
}

void ExpectOnlyInputPoints(const PolygonTriangulation& tIn, const std::vector<PolygonRing>& rings) {
  std::vector<Vector3> inputs;
  for (const PolygonRing& ring : rings) inputs.insert(inputs.end(), ring.m_Points.begin(), ring.m_Points.end());
  for (const Vector3& v : tIn.m_Vertices) EXPECT_THAT(inputs, Contains(v));
  for (int index : tIn.m_Triangles) {
    ASSERT_GE(index, 0);
    ASSERT_LT(static_cast<std::size_t>(index), tIn.m_Vertices.size());
  }
}

const std::vector<Vector2> c_Square = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};

struct RingCase {
  const char* m_Name;
  std::vector<Vector2> m_Outline;
  std::vector<std::vector<Vector2>> m_Holes;
  double m_Area;
};

void PrintTo(const RingCase& testCase, std::ostream* out) { *out << testCase.m_Name; }

class PolygonTriangulatorCases : public ::testing::TestWithParam<RingCase> {};

TEST_P(PolygonTriangulatorCases, FillsTheAreaWithInputPointsOnly) {
  const RingCase& c = GetParam();
  const PolygonRing outline = Ring(c.m_Outline);
  std::vector<PolygonRing> holes;
  for (const auto& hole : c.m_Holes) holes.push_back(Ring(hole));
  const PolygonTriangulation result = PolygonTriangulator::Triangulate(outline, holes);

  std::vector<PolygonRing> all{outline};
  all.insert(all.end(), holes.begin(), holes.end());
  ExpectOnlyInputPoints(result, all);
  EXPECT_NEAR(Area(result), c.m_Area, 1e-9);  // also: every triangle counter-clockwise
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PolygonTriangulatorCases,
    ::testing::Values(
        RingCase{"Square", c_Square, {}, 16.0},
        RingCase{"ClosedByRepeatingTheFirstPoint", {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, {}, 16.0},
        RingCase{"Clockwise", {{0, 0}, {0, 4}, {4, 4}, {4, 0}}, {}, 16.0},
        // Points along straight sides stay, so the neighbouring region can share them.
        RingCase{"CollinearPoints", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 4}, {2, 4}, {0, 4}}, {}, 16.0},
        RingCase{"Concave", {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, {}, 7.0},
        RingCase{"TwoHoles",
                 c_Square,
                 {{{1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}}, {{2.5f, 2.5f}, {3.5f, 2.5f}, {3, 3.5f}}},
                 16.0 - 1.0 - 0.5},
        // A hole that touches the outline at one of its corners.
        RingCase{"HoleTouchingTheOutline", c_Square, {{{0, 0}, {2, 1}, {1, 2}}}, 16.0 - 1.5},
        // An outline filed as a hole: what an odd number of rings enclose is filled.
        RingCase{"OutlineAmongTheHoles", {{1, 1}, {2, 1}, {2, 2}, {1, 2}}, {c_Square}, 15.0}),
    [](const auto& infoIn) { return std::string(infoIn.param.m_Name); });

TEST(PolygonTriangulator, ReturnsTheVerySamePointsAndTheFirstOfEqualOnes) {
  PolygonRing outline;
  outline.m_Points = {{0.1f, 7.3f, 0.2f}, {3.7f, -1.9f, 0.3f}, {2.9f, 1e-7f, 3.1f}, {0.1f, 99.0f, 0.2f}};
  outline.m_Uvs = {{0.1f, 0.2f}, {3.7f, 0.3f}, {2.9f, 3.1f}, {0.1f, 0.2f}};
  const PolygonTriangulation result = PolygonTriangulator::Triangulate(outline, {});

  ASSERT_THAT(result.m_Vertices, SizeIs(3));
  EXPECT_THAT(result.m_Vertices, Contains(Vector3(0.1f, 7.3f, 0.2f)));  // the closing copy is not used
  EXPECT_THAT(result.m_Vertices, Contains(Vector3(3.7f, -1.9f, 0.3f)));
  EXPECT_THAT(result.m_Vertices, Contains(Vector3(2.9f, 1e-7f, 3.1f)));
}

TEST(PolygonTriangulator, DegenerateRingsGiveNoTriangles) {
  EXPECT_THAT(PolygonTriangulator::Triangulate(Ring({}), {}).m_Triangles, IsEmpty());
  EXPECT_THAT(PolygonTriangulator::Triangulate(Ring({{0, 0}, {1, 1}}), {}).m_Triangles, IsEmpty());
  EXPECT_THAT(PolygonTriangulator::Triangulate(Ring({{0, 0}, {1, 1}, {2, 2}}), {}).m_Triangles, IsEmpty());
}

TEST(PolygonTriangulator, RefusesRingsThatCrossAwayFromTheirPoints) {
  // A bow tie: its sides cross at (1, 1), which is no input point.
  EXPECT_THROW(PolygonTriangulator::Triangulate(Ring({{0, 0}, {2, 2}, {2, 0}, {0, 2}}), {}), tools::TriangulationError);
  PolygonRing mismatched = Ring(c_Square);
  mismatched.m_Uvs.pop_back();
  EXPECT_THROW(PolygonTriangulator::Triangulate(mismatched, {}), tools::TriangulationError);
}

}  // namespace
