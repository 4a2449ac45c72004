// Simplification: regions of one slope, their rings, and the re-triangulated mesh.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <tuple>

#include "TerrainTestSupport.h"
#include "tools/PerlinNoise.h"
#include "tools/TerrainGenerator.h"
#include "tools/TerrainReference.h"
#include "tools/TerrainSteps.h"

namespace {

using namespace terrain_test;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using tools::Mesh;
using tools::TerrainGenerator;
using tools::Vector2;
using tools::Vector3;

// Simplifies small grids whose heights are chosen so that the regions and rings are known in
// advance, and checks the result. Simplify runs the whole process on a copy of the mesh, while
// RegionsOf runs single steps to expose the rings, which the final mesh no longer shows. Larger
// terrains are checked for covering the grid exactly once and are compared with a second
// implementation. The last tests cover neighbour links, edges and the point-in-polygon rule. The
// constant is the lowest finite float, used as a minimum height that drops no region.
constexpr float c_KeepAll = std::numeric_limits<float>::lowest();

struct Simplified {
  Mesh m_Mesh;
  // Corner points of the region that holds triangle 0, three per triangle; empty when that region
  // is dropped for its height.
  std::vector<Vector3> m_FirstRegion;
  tools::TerrainStatistics m_Statistics;
};

Simplified Simplify(const Grid& grid, float minHeight = c_KeepAll) {
  // The mesh is copied because the call below changes it in place, and the tests still need the
  // untouched grid to compare with.
  Simplified result{grid.m_Mesh, {}, {}};
  TerrainGenerator::Simplify(result.m_Mesh, grid.m_GridX, minHeight, result.m_FirstRegion, &result.m_Statistics);
  return result;
}

// The regions with their rings, as Simplify finds them before re-triangulating.
std::vector<tools::TerrainSubcluster> RegionsOf(const Grid& grid) {
  using namespace tools::terrain_steps;
  std::vector<tools::TerrainTriangle> triangles = BuildTriangles(grid.m_Mesh);
  // The steps share this one list: the neighbour links are written into it first, and the split
  // and boundary steps then take the linked triangles.
  LinkGridNeighbors(triangles, TrianglesPerColumn(grid.m_Mesh, grid.m_GridX));
  std::vector<tools::TerrainSubcluster> regions;
  for (tools::TerrainCluster& cluster : GroupBySlope(grid.m_Mesh)) {
    SplitIntoSubclusters(cluster, triangles);
    for (tools::TerrainSubcluster& region : cluster.m_Subclusters) {
      region.ComputeBoundaries(grid.m_Mesh, triangles);
      // Stores a copy, made after ComputeBoundaries has filled in the rings, so the result does
      // not depend on the cluster list being walked.
      regions.push_back(region);
    }
  }
  return regions;
}

bool IsOnBorder(const Vector3& p, const Grid& grid) {
  // Assumes a grid centred on the origin with cells of size 1: six cells put the border at -3 and
  // 3. Halves of small integers are exact in float, so comparing with == works.
  return std::abs(p.x) == grid.m_GridX / 2.0f || std::abs(p.z) == grid.m_GridZ / 2.0f;
}

float Flat(int, int) { return 0.0f; }

// --- One flat region ------------------------------------------------------------

TEST(TerrainSimplifyFlat, BecomesOneRegionBoundedByTheBorder) {
  const Grid grid = MakeGrid(6, 6, Flat);
  const Simplified result = Simplify(grid);

  EXPECT_EQ(result.m_Statistics.m_Regions, 1);
  EXPECT_EQ(result.m_Statistics.m_Rings, 1);
  EXPECT_EQ(result.m_Statistics.m_Holes, 0);
  // A 6 by 6 grid has 49 vertices, 24 of them on the border. Those along the straight sides stay
  // too, not just the four corners.
  ASSERT_THAT(result.m_Mesh.m_Vertices, SizeIs(4 * 6));  // every interior vertex dropped
  for (const Vector3& v : result.m_Mesh.m_Vertices) EXPECT_TRUE(IsOnBorder(v, grid)) << v.x << ", " << v.z;
  EXPECT_EQ(FirstPointNotCoveredOnce(result.m_Mesh, grid), "");
  // The first region is the only one: its corners, three per triangle.
  EXPECT_THAT(result.m_FirstRegion, SizeIs(result.m_Mesh.m_Triangles.size()));
}

TEST(TerrainSimplifyFlat, KeepsOrderUvsAndUpwardFacing) {
  const Grid grid = MakeGrid(3, 3, Flat);
  const Simplified result = Simplify(grid);
  const Mesh& mesh = result.m_Mesh;

  EXPECT_EQ(mesh.m_Name, "Terrain");
  // Kept vertices stay in the grid's order (column by column).
  for (std::size_t v = 1; v < mesh.m_Vertices.size(); ++v) {
    // Strictly increasing order also rules out duplicates: two equal vertices in a row would fail.
    const Vector3 a = mesh.m_Vertices[v - 1], b = mesh.m_Vertices[v];
    EXPECT_TRUE(a.x < b.x || (a.x == b.x && a.z < b.z));
  }
  ASSERT_THAT(mesh.m_Uvs, SizeIs(mesh.m_Vertices.size()));
  for (std::size_t v = 0; v < mesh.m_Vertices.size(); ++v) {
    // The grid's UVs are its x and z, so a UV that came apart from its vertex during renumbering
    // would show here.
    EXPECT_EQ(mesh.m_Uvs[v], Vector2(mesh.m_Vertices[v].x, mesh.m_Vertices[v].z));
  }
  for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
    // The cross product of two sides points up only when the corners are wound the right way. A
    // triangle with no area gives zero and fails as well.
    const Vector3 n = glm::cross(mesh.Corner(t, 1) - mesh.Corner(t, 0), mesh.Corner(t, 2) - mesh.Corner(t, 0));
    EXPECT_GT(n.y, 0.0f) << "triangle " << t << " faces down";
  }
  ASSERT_THAT(mesh.m_Normals, SizeIs(mesh.m_Vertices.size()));
  for (const Vector3& n : mesh.m_Normals) EXPECT_EQ(n, Vector3(0, 1, 0));
}

// --- Rings -------------------------------------------------------------------------

TEST(TerrainSimplifyRings, RegionWithTwoHolesKeepsEachHoleRing) {
  // Two single raised vertices make two hexagonal holes in the flat ground.
  const auto bumps = [](int i, int j) { return (i == 2 && j == 2) || (i == 5 && j == 5) ? 1.0f : 0.0f; };
  // Each cell is split by a diagonal, so an inner vertex belongs to six triangles. Raising it
  // tilts all six, and their outer sides form the hexagon.
  const Grid grid = MakeGrid(8, 8, bumps);
  const std::vector<tools::TerrainSubcluster> regions = RegionsOf(grid);

  const tools::TerrainSubcluster& ground = regions.front();  // triangle 0 lies on flat ground
  ASSERT_THAT(ground.m_Boundaries, SizeIs(3));
  int holes = 0;
  for (const tools::TerrainBoundaries& ring : ground.m_Boundaries) {
    // A hole has six corners plus the repeated first one, which makes 7. The outline has 32 border
    // vertices plus one, which makes 33.
    ASSERT_THAT(ring.m_Indexes, SizeIs(ring.m_IsHole ? 7 : 4 * 8 + 1));
    EXPECT_EQ(ring.m_Indexes.front(), ring.m_Indexes.back());  // closed by repeating its first vertex
    ASSERT_THAT(ring.m_Shape, SizeIs(ring.m_Indexes.size()));
    ASSERT_THAT(ring.m_Shape3D, SizeIs(ring.m_Indexes.size()));
    for (std::size_t k = 0; k < ring.m_Indexes.size(); ++k) {
      const Vector3 p = grid.m_Mesh.m_Vertices[static_cast<std::size_t>(ring.m_Indexes[k])];
      EXPECT_EQ(ring.m_Shape3D[k], p);
      EXPECT_EQ(ring.m_Shape[k], Vector2(p.x, p.z));
    }
    holes += ring.m_IsHole ? 1 : 0;
  }
  EXPECT_EQ(holes, 2);

  const Simplified result = Simplify(grid);
  EXPECT_EQ(result.m_Statistics.m_Holes, 2);
  // Border, the two hexagons and the two peaks; the rest of the ground goes.
  EXPECT_THAT(result.m_Mesh.m_Vertices, SizeIs(32 + 12 + 2));
  EXPECT_EQ(FirstPointNotCoveredOnce(result.m_Mesh, grid), "");
}

TEST(TerrainSimplifyRings, EveryTriangleCornerIsARingVertex) {
  // The noise lies between 0 and 1, so rounding three times its value leaves the steps 0, 1, 2 and
  // 3, with flat areas that can merge.
  const Grid grid =
      MakeGrid(10, 10, [](int i, int j) { return std::round(3.0f * tools::PerlinNoise(i * 0.3f, j * 0.3f)); });
  // Coordinates are looked up exactly, without tolerance, so a corner that was recalculated or
  // slightly moved would not be found.
  std::set<std::tuple<float, float, float>> ringPoints;
  for (const tools::TerrainSubcluster& region : RegionsOf(grid)) {
    for (const tools::TerrainBoundaries& ring : region.m_Boundaries) {
      for (const Vector3& p : ring.m_Shape3D) ringPoints.emplace(p.x, p.y, p.z);
    }
  }
  const Simplified result = Simplify(grid);
  // Without triangles the loop below would check nothing and the test would pass emptily.
  ASSERT_GT(result.m_Mesh.TriangleCount(), 0u);
  for (int index : result.m_Mesh.m_Triangles) {
    ASSERT_GE(index, 0);
    ASSERT_LT(static_cast<std::size_t>(index), result.m_Mesh.m_Vertices.size());
    const Vector3 p = result.m_Mesh.m_Vertices[static_cast<std::size_t>(index)];
    EXPECT_TRUE(ringPoints.contains({p.x, p.y, p.z})) << p.x << ", " << p.y << ", " << p.z;
  }
}

// --- Slope keys --------------------------------------------------------------------

struct CreaseCase {
  const char* m_Name;
  double m_LeftDegrees;  // slope of each half, rising towards +x when positive
  double m_RightDegrees;
  bool m_CreaseKept;
};

void PrintTo(const CreaseCase& testCase, std::ostream* out) { *out << testCase.m_Name; }

class TerrainSimplifySlopeKeys : public ::testing::TestWithParam<CreaseCase> {};

// Two planes meet along the line x = 0. Halves merged into one region would
// lose the crease's inner vertices.
TEST_P(TerrainSimplifySlopeKeys, MergesOnlyTrianglesOfOneKey) {
  const CreaseCase& c = GetParam();
  // The tangent turns the angle into the rise per unit of x, which the height function multiplies
  // by the distance from the crease.
  const double left = std::tan(c.m_LeftDegrees * 3.14159265358979323846 / 180.0);
  const double right = std::tan(c.m_RightDegrees * 3.14159265358979323846 / 180.0);
  const auto crease = [&](int i, int) {
    // Column 2 of 0 to 4 is the middle one, so the crease lands on x = 0, where both slopes give
    // height 0.
    const double x = i - 2;
    return static_cast<float>(x * (x < 0 ? left : right));
  };
  const Grid grid = MakeGrid(4, 4, crease);
  const Simplified result = Simplify(grid);

  // The crease has five vertices, at z from -2 to 2. The two ends lie on the border and stay
  // either way, so only the three between them tell whether the halves merged.
  const auto isInnerCrease = [](const Vector3& v) { return v.x == 0.0f && std::abs(v.z) < 2.0f; };
  const auto creaseVertices =
      std::count_if(result.m_Mesh.m_Vertices.begin(), result.m_Mesh.m_Vertices.end(), isInnerCrease);
  EXPECT_EQ(creaseVertices, c.m_CreaseKept ? 3 : 0);
  EXPECT_EQ(result.m_Statistics.m_Regions, c.m_CreaseKept ? 2 : 1);
  EXPECT_EQ(FirstPointNotCoveredOnce(result.m_Mesh, grid), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, TerrainSimplifySlopeKeys,
                         ::testing::Values(
                             // 100000.8 and 100000.9 both round up to 100001.
                             CreaseCase{"SameKeyAfterRoundingUp", 10.00008, 10.00009, false},
                             // Less than 0.0001 degree apart, but 100000.9 and 100001.05 round up apart.
                             CreaseCase{"KeysDifferAfterRoundingUp", 10.00009, 10.000105, true},
                             // 45 degrees sits exactly on a key border; one plane must not split.
                             CreaseCase{"OnAKeyBorder", 45.0, 45.0, false},
                             // Equal tilts facing other ways: a valley is not one flat region.
                             CreaseCase{"ValleyOfEqualTilts", -30.0, 30.0, true}),
                         [](const auto& infoIn) { return std::string(infoIn.param.m_Name); });

// --- Minimum height ------------------------------------------------------------------

TEST(TerrainSimplifyMinHeight, LowRegionKeepsItsRingVerticesWithoutTriangles) {
  // Left half flat at 0, right half a ramp rising to 2 at the right border.
  const Grid grid = MakeGrid(4, 4, [](int i, int) { return i > 2 ? static_cast<float>(i - 2) : 0.0f; });
  // The ramp comes down to 0 at the crease and must still be kept, so a region's lowest vertex
  // cannot be what is compared with the minimum height.
  const Simplified result = Simplify(grid, 0.5f);

  EXPECT_EQ(result.m_Statistics.m_Regions, 2);
  EXPECT_EQ(result.m_Statistics.m_DroppedRegions, 1);
  ASSERT_GT(result.m_Mesh.TriangleCount(), 0u);
  // Collects the vertices that triangles still refer to, to tell them from those that are merely
  // kept.
  std::set<int> used(result.m_Mesh.m_Triangles.begin(), result.m_Mesh.m_Triangles.end());
  for (std::size_t t = 0; t < result.m_Mesh.TriangleCount(); ++t) {
    // The centre is tested rather than the corners, because triangles of the ramp may have corners
    // on the crease, at x = 0 exactly.
    const Vector3 center =
        (result.m_Mesh.Corner(t, 0) + result.m_Mesh.Corner(t, 1) + result.m_Mesh.Corner(t, 2)) / 3.0f;
    EXPECT_GT(center.x, 0.0f) << "triangle " << t << " lies on the dropped flat half";
  }
  // The flat half's outline stays, though only its crease side is still used.
  int unusedLeftBorder = 0;
  for (std::size_t v = 0; v < result.m_Mesh.m_Vertices.size(); ++v) {
    if (result.m_Mesh.m_Vertices[v].x == -2.0f) {
      EXPECT_FALSE(used.contains(static_cast<int>(v)));
      ++unusedLeftBorder;
    }
  }
  // The left border of a grid four cells deep has five vertices, at z from -2 to 2. This count
  // also proves that the loop found some.
  EXPECT_EQ(unusedLeftBorder, 5);
  // The first region (of triangle 0) was dropped, so no corners are reported.
  EXPECT_THAT(result.m_FirstRegion, IsEmpty());
}

// --- Whole terrains ------------------------------------------------------------------

struct TerrainCase {
  const char* m_Name;
  int m_CellsX;
  int m_CellsZ;
  // Height of the grid vertex in column i and row j, counted from 0, so a grid of n cells asks for
  // indexes 0 to n.
  std::function<float(int, int)> m_Height;
};

float RandomSteps(int i, int j) {
  // Heights of 0 or 1 give many same-slope triangles that touch only at corners.
  std::mt19937 random(static_cast<unsigned>(i * 7919 + j * 104729));
  return static_cast<float>(random() % 2);
}

// Rounding gives whole heights from 0 to 4: flat terraces large enough to merge, with steep steps
// between them.
float Terraces(int i, int j) { return std::round(4.0f * tools::PerlinNoise(i * 0.15f + 0.5f, j * 0.15f + 0.5f)); }

// Single raised vertices placed so that the flat ground's outline touches the
// hole around (10, 7) at its corner (11, 7); the trace makes that hole a ring of
// its own starting on the outline, where the point-in-polygon test cannot tell
// it is inside.
float HoleTouchingTheOutline(int i, int j) {
  // The raised vertices (16, 5), (14, 5), (12, 7) and (10, 7) form a chain from the right border.
  // Their neighbouring triangles meet only at the single points (15, 5), (13, 6) and (11, 7),
  // which carries the outline up to the last hole. Moving one of them would break the chain.
  static const std::set<std::pair<int, int>> c_Raised = {{7, 11}, {7, 16},  {9, 11}, {10, 7}, {10, 11},
                                                         {12, 7}, {12, 10}, {14, 5}, {16, 5}};
  return c_Raised.contains({i, j}) ? 1.0f : 0.0f;
}

float Noise(int i, int j) { return 5.0f * tools::PerlinNoise(i * 0.21f + 0.3f, j * 0.17f + 0.7f); }

void PrintTo(const TerrainCase& testCase, std::ostream* out) { *out << testCase.m_Name; }

class TerrainSimplifyWhole : public ::testing::TestWithParam<TerrainCase> {};

TEST_P(TerrainSimplifyWhole, CoversTheGridOnceWithUpwardTriangles) {
  const TerrainCase& c = GetParam();
  const Grid grid = MakeGrid(c.m_CellsX, c.m_CellsZ, c.m_Height);
  const Simplified result = Simplify(grid);

  // An empty string means that no sampled point was missed or covered twice; otherwise the text
  // goes into the failure message.
  EXPECT_EQ(FirstPointNotCoveredOnce(result.m_Mesh, grid), "");
  for (std::size_t t = 0; t < result.m_Mesh.TriangleCount(); ++t) {
    const Mesh& m = result.m_Mesh;
    const Vector3 n = glm::cross(m.Corner(t, 1) - m.Corner(t, 0), m.Corner(t, 2) - m.Corner(t, 0));
    ASSERT_GT(n.y, 0.0f) << "triangle " << t;
  }
}

TEST_P(TerrainSimplifyWhole, MatchesTheStraightforwardVersion) {
  const TerrainCase& c = GetParam();
  const Grid grid = MakeGrid(c.m_CellsX, c.m_CellsZ, c.m_Height);
  const Simplified fast = Simplify(grid);
  // The reference also works in place, so it gets its own copy of the same grid.
  Mesh slow = grid.m_Mesh;
  std::vector<Vector3> slowFirstRegion;
  tools::reference::QuadraticSimplify(slow, grid.m_GridX, c_KeepAll, slowFirstRegion);

  // Order counts as well as content. A change to how the fast version numbers vertices or emits
  // triangles fails here even if the surface stays the same.
  EXPECT_EQ(fast.m_Mesh.m_Vertices, slow.m_Vertices);
  EXPECT_EQ(fast.m_Mesh.m_Triangles, slow.m_Triangles);
  EXPECT_EQ(fast.m_FirstRegion, slowFirstRegion);
}

// The two oblong grids have different numbers of columns and rows, so code that mixes them up
// cannot pass by symmetry.
INSTANTIATE_TEST_SUITE_P(Cases, TerrainSimplifyWhole,
                         ::testing::Values(TerrainCase{"Noise", 12, 12, Noise},
                                           TerrainCase{"Terraces", 16, 16, Terraces},
                                           TerrainCase{"RandomSteps", 12, 12, RandomSteps},
                                           TerrainCase{"HoleTouchingTheOutline", 16, 16, HoleTouchingTheOutline},
                                           TerrainCase{"WiderThanDeep", 14, 6, Terraces},
                                           TerrainCase{"DeeperThanWide", 5, 11, RandomSteps}),
                         [](const auto& infoIn) { return std::string(infoIn.param.m_Name); });

// --- Grid neighbours -----------------------------------------------------------------

class TerrainGridNeighbors : public ::testing::TestWithParam<std::pair<int, int>> {};

// Two triangles are neighbours exactly when they share a side.
TEST_P(TerrainGridNeighbors, AreTheTrianglesAcrossEachSide) {
  const auto [cellsX, cellsZ] = GetParam();
  // Flat heights are enough, because sharing a side depends only on vertex indexes.
  const Grid grid = MakeGrid(cellsX, cellsZ, Flat);
  using namespace tools::terrain_steps;
  std::vector<tools::TerrainTriangle> triangles = BuildTriangles(grid.m_Mesh);
  LinkGridNeighbors(triangles, TrianglesPerColumn(grid.m_Mesh, grid.m_GridX));

  for (std::size_t a = 0; a < triangles.size(); ++a) {
    // Every ordered pair is compared, so a missing link, an extra link and a link set on one side
    // only all fail.
    for (std::size_t b = 0; b < triangles.size(); ++b) {
      bool sharesSide = false;
      for (const tools::TerrainEdge& ea : triangles[a].m_Edges) {
        // A triangle has its own sides in common with itself, so that pair is excluded.
        for (const tools::TerrainEdge& eb : triangles[b].m_Edges) sharesSide |= a != b && ea.IsCommonWith(eb);
      }
      const auto& neighbors = triangles[a].m_Neighbors;
      const bool linked = std::find(neighbors.begin(), neighbors.end(), static_cast<int>(b)) != neighbors.end();
      EXPECT_EQ(linked, sharesSide) << "triangles " << a << " and " << b;
    }
  }
}

// In the single cell, the diagonal is the only shared side and the other four sides have no
// neighbour.
INSTANTIATE_TEST_SUITE_P(Grids, TerrainGridNeighbors,
                         ::testing::Values(std::pair{1, 1}, std::pair{4, 4}, std::pair{5, 2}, std::pair{2, 5}));

TEST(TerrainEdge, IsCommonWithTheSamePairInEitherDirection) {
  const tools::TerrainEdge edge{3, 7};
  EXPECT_TRUE(edge.IsCommonWith({3, 7}));
  EXPECT_TRUE(edge.IsCommonWith({7, 3}));
  EXPECT_FALSE(edge.IsCommonWith({3, 8}));
  // Both ends of {7, 7} occur in the edge, so testing only whether each end is contained would
  // wrongly accept it.
  EXPECT_FALSE(edge.IsCommonWith({7, 7}));
}

// --- Point in polygon ----------------------------------------------------------------

struct PointCase {
  const char* m_Name;
  Vector2 m_Point;
  bool m_Inside;
};

void PrintTo(const PointCase& testCase, std::ostream* out) { *out << testCase.m_Name; }

class TerrainPointInPolygon : public ::testing::TestWithParam<PointCase> {};

// A U shape: the notch between its arms is inside the bounding box but outside.
TEST_P(TerrainPointInPolygon, FollowsTheEvenOddRule) {
  // Going right from (0.5, 2.5) crosses the sides at x = 1, 2 and 3, an odd number, so the point
  // is inside. From (1.5, 2) it crosses only x = 2 and 3, an even number, so the notch is outside.
  const std::vector<Vector2> u = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
  EXPECT_EQ(TerrainGenerator::IsPointInPolygon(GetParam().m_Point, u), GetParam().m_Inside);
}

INSTANTIATE_TEST_SUITE_P(Cases, TerrainPointInPolygon,
                         ::testing::Values(PointCase{"InTheBase", {1.5f, 0.5f}, true},
                                           PointCase{"InAnArm", {0.5f, 2.5f}, true},
                                           PointCase{"InTheNotch", {1.5f, 2.0f}, false},
                                           PointCase{"OutsideTheBox", {4.0f, 0.5f}, false},
                                           PointCase{"BelowTheBox", {1.5f, -0.1f}, false}),
                         [](const auto& infoIn) { return std::string(infoIn.param.m_Name); });

// The extra point adds a side of zero length from (0, 0) to itself, which must not count as a
// crossing. The rings of a region are closed in this same way.
TEST(TerrainPointInPolygonClosed, ARepeatedClosingPointChangesNothing) {
  const std::vector<Vector2> square = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
  EXPECT_TRUE(TerrainGenerator::IsPointInPolygon({1.0f, 1.0f}, square));
  EXPECT_FALSE(TerrainGenerator::IsPointInPolygon({3.0f, 1.0f}, square));
}

}  // namespace
