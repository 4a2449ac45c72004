/*
 * Builds a flat grid in the xz plane, raises it by noise or by a picture, and merges its triangles
 * by slope. The overload that returns gridXIn makes the grid for all the others, and both height
 * overloads end in SimplifyAndFinish. Simplify runs its steps in a fixed order: neighbours are
 * linked, clusters split, and each subcluster's boundary rings found before the mesh is rebuilt
 * from them.
 */
#include "tools/TerrainGenerator.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "tools/PerlinNoise.h"
#include "tools/TerrainSteps.h"

namespace tools {

namespace {

constexpr const char* c_MeshName = "Terrain";

// Rounds up, so the grid covers at least the extent: 10 at spacing 3 gives 4 cells, running from
// -5 to 7.
int CellsAlong(float extent, float vertexDistance) { return static_cast<int>(std::ceil(extent / vertexDistance)); }

void RequireGridSize(Vector2 size, float vertexDistance) {
  // Written as negated comparisons so that NaN fails too. A size of 0 is allowed and gives a grid
  // without triangles.
  if (!(vertexDistance > 0.0f) || !std::isfinite(vertexDistance) || !(size.x >= 0.0f) || !(size.y >= 0.0f) ||
      !std::isfinite(size.x) || !std::isfinite(size.y)) {
    throw std::invalid_argument("Generate: the size must be finite and the vertex distance above 0");
  }
}

// The grid's corner with the highest x and z: the last vertex made.
Vector2 FarCorner(const Mesh& grid) {
  // Relies on Generate adding vertices by rising x and, within a column, rising z. Even a grid of
  // size 0 has one vertex, so back() is valid.
  const Vector3& last = grid.m_Vertices.back();
  return {last.x, last.z};
}

void SimplifyAndFinish(Mesh& mesh, int gridXIn, float minHeight, std::vector<Vector3>& vertices,
                       TerrainStatistics* statistics) {
  TerrainGenerator::Simplify(mesh, gridXIn, minHeight, vertices, statistics);
  // Comes after Simplify, as normals made for the flat grid do not fit the raised and rebuilt
  // mesh.
  mesh.RecalculateNormals();
}

}  // namespace

// Direction is ignored because two neighbours with the same winding run along their shared edge in
// opposite ways.
bool TerrainEdge::IsCommonWith(const TerrainEdge& edge) const {
  return (m_FromIndex == edge.m_FromIndex && m_ToIndex == edge.m_ToIndex) ||
         (m_FromIndex == edge.m_ToIndex && m_ToIndex == edge.m_FromIndex);
}

void TerrainSubcluster::ComputeBoundaries(const Mesh& mesh, std::span<const TerrainTriangle> allTriangles) {
  using namespace terrain_steps;
  const std::vector<TerrainEdge> boundaryEdges = FindBoundaryEdges(ListEdges(*this, allTriangles));
  // Makes a repeated call replace the rings instead of adding to them.
  m_Boundaries.clear();
  for (std::vector<int>& ring : TraceRings(boundaryEdges))
    m_Boundaries.push_back(MakeBoundaries(std::move(ring), mesh));
  // Works on the complete set of rings, so it has to follow the loop.
  MarkHoles(m_Boundaries);
}

// gridXIn is an output, the number of cells along x; Simplify needs it to find its way through the
// columns.
Mesh TerrainGenerator::Generate(Vector2 size, float vertexDistance, int& gridXIn) {
  RequireGridSize(size, vertexDistance);
  const int gridX = CellsAlong(size.x, vertexDistance);
  const int gridZ = CellsAlong(size.y, vertexDistance);
  Mesh mesh;
  mesh.m_Name = c_MeshName;
  mesh.m_Vertices.reserve(static_cast<std::size_t>(gridX + 1) * static_cast<std::size_t>(gridZ + 1));
  // Column by column. Each coordinate is start + step * count rather than a
  // running sum, so the far vertices do not drift on large grids.
  for (int i = 0; i <= gridX; ++i) {
    const float x = -size.x / 2.0f + static_cast<float>(i) * vertexDistance;
    for (int j = 0; j <= gridZ; ++j) {
      const float z = -size.y / 2.0f + static_cast<float>(j) * vertexDistance;
      mesh.m_Vertices.emplace_back(x, 0.0f, z);
      mesh.m_Uvs.emplace_back(x, z);
    }
  }
  mesh.m_Triangles.reserve(static_cast<std::size_t>(gridX) * static_cast<std::size_t>(gridZ) * 6);
  for (int i = 0; i < gridX; ++i) {
    // First vertex of column i. With gridZ = 2, column 1 starts at vertex 3, and the first cell
    // becomes triangles 0, 1, 3 and 1, 4, 3, both facing up.
    const int s = i * (gridZ + 1);
    for (int j = 0; j < gridZ; ++j) {
      mesh.m_Triangles.insert(mesh.m_Triangles.end(), {s + j, s + j + 1, s + gridZ + 1 + j});
      mesh.m_Triangles.insert(mesh.m_Triangles.end(), {s + j + 1, s + gridZ + 2 + j, s + gridZ + 1 + j});
    }
  }
  mesh.RecalculateNormals();
  gridXIn = gridX;
  return mesh;
}

Mesh TerrainGenerator::Generate(Vector2 size, float vertexDistance) {
  int gridX = 0;
  Mesh mesh = Generate(size, vertexDistance, gridX);
  mesh.RecalculateBounds();
  mesh.RecalculateTangents();
  return mesh;
}

Mesh TerrainGenerator::Generate(Vector2 size, float vertexDistance, float minHeight, float maxHeight,
                                float noiseFrequency, float seed, std::vector<Vector3>& vertices,
                                TerrainStatistics* statistics) {
  int gridX = 0;
  Mesh mesh = Generate(size, vertexDistance, gridX);
  for (Vector3& v : mesh.m_Vertices) {
    // The seed is added before scaling and shifts both axes alike: at frequency 0.05 a seed of 20
    // moves the sample by one noise cell. Heights stay between 0 and maxHeight.
    v.y = PerlinNoise((v.x + seed) * noiseFrequency, (v.z + seed) * noiseFrequency) * maxHeight;
  }
  SimplifyAndFinish(mesh, gridX, minHeight, vertices, statistics);
  return mesh;
}

Mesh TerrainGenerator::Generate(Vector2 size, float vertexDistance, float minHeight, float maxHeight,
                                const Texture2D& heightMap, std::vector<Vector3>& vertices,
                                TerrainStatistics* statistics) {
  int gridX = 0;
  Mesh mesh = Generate(size, vertexDistance, gridX);
  // Read from the grid, not from size, because rounding up can push the far edge beyond size / 2.
  // With far.x = 32 and 128 pixels, x = -32 maps to column 0 and x = 0 to column 64.
  const Vector2 far = FarCorner(mesh);
  const auto width = static_cast<float>(heightMap.Width());
  const auto height = static_cast<float>(heightMap.Height());
  for (Vector3& v : mesh.m_Vertices) {
    // Nearest pixel, halves to even; the far edge lands one past the last
    // pixel and reads the border (see Texture2D::GetPixel).
    const int u = static_cast<int>(std::nearbyint((far.x + v.x) / (2.0f * far.x) * width));
    const int w = static_cast<int>(std::nearbyint((far.y + v.z) / (2.0f * far.y) * height));
    v.y = heightMap.GetPixel(u, w).Grayscale() * maxHeight;
  }
  SimplifyAndFinish(mesh, gridX, minHeight, vertices, statistics);
  return mesh;
}

void TerrainGenerator::Simplify(Mesh& mesh, int gridXIn, float minHeight, std::vector<Vector3>& vertices,
                                TerrainStatistics* statistics) {
  using namespace terrain_steps;
  std::vector<TerrainTriangle> triangles = BuildTriangles(mesh);
  std::vector<TerrainCluster> clusters = GroupBySlope(mesh);
  // Works from the grid's column layout, so gridXIn must belong to this mesh and its triangles
  // must still be in the order Generate made them.
  LinkGridNeighbors(triangles, TrianglesPerColumn(mesh, gridXIn));
  for (TerrainCluster& cluster : clusters) {
    SplitIntoSubclusters(cluster, triangles);
    for (TerrainSubcluster& subcluster : cluster.m_Subclusters) subcluster.ComputeBoundaries(mesh, triangles);
  }
  Rebuild(mesh, clusters, minHeight, vertices, statistics);
}

// Counts how often a ray towards +x crosses the sides; an odd count means inside. The polygon must
// have at least one point, and its bounding box turns away distant points first.
bool TerrainGenerator::IsPointInPolygon(Vector2 p, std::span<const Vector2> polygon) {
  Vector2 low = polygon.front();
  Vector2 high = polygon.front();
  for (const Vector2& corner : polygon) {
    low = glm::min(low, corner);
    high = glm::max(high, corner);
  }
  if (p.x < low.x || p.x > high.x || p.y < low.y || p.y > high.y) return false;

  bool inside = false;
  // j trails i and starts at the last point, so the closing side is tested without repeating the
  // first point.
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Vector2 a = polygon[i];
    const Vector2 b = polygon[j];
    // The first test passes only sides with ends on different sides of p.y, so the division is
    // never by zero and a shared corner is not counted twice. For the square from 0 to 4 and p =
    // (1, 1), only the side at x = 4 lies to the right, so the point is inside.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

}  // namespace tools
