/*
 * Lays out a flat grid, raises its vertices by noise or by grey pixels, and reduces it to flat
 * regions rebuilt from their outlines. The column count found during layout travels with the mesh
 * into Simplify, since neighbours are worked out from triangle numbers alone. Heights must be
 * final by then, because the slopes that form the regions are read from them. The steps themselves
 * come from terrain_steps and are put in order here.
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

// Rounds up, so the grid may reach past the requested size: 10 at a distance of 3 gives 4 cells,
// from -5 to 7. An extent of 0 gives no cells.
int CellsAlong(float _Extent, float _VertexDistance) {
  return static_cast<int>(std::ceil(_Extent / _VertexDistance));
}

void RequireGridSize(Vector2 _Size, float _VertexDistance) {
  // The comparisons are negated so that NaN, which fails them, is refused too. A size of 0 passes.
  if (!(_VertexDistance > 0.0f) || !std::isfinite(_VertexDistance) || !(_Size.x >= 0.0f) || !(_Size.y >= 0.0f) ||
      !std::isfinite(_Size.x) || !std::isfinite(_Size.y)) {
    throw std::invalid_argument("Generate: the size must be finite and the vertex distance above 0");
  }
}

// The grid's corner with the highest x and z: the last vertex made.
Vector2 FarCorner(const Mesh& _Grid) {
  const Vector3& last = _Grid.m_Vertices.back();
  return {last.x, last.z};
}

void SimplifyAndFinish(Mesh& _Mesh, int _GridX, float _MinHeight, std::vector<Vector3>& _Vertices,
                       TerrainStatistics* _Statistics) {
  TerrainGenerator::Simplify(_Mesh, _GridX, _MinHeight, _Vertices, _Statistics);
  _Mesh.RecalculateNormals();
}

}  // namespace

bool TerrainEdge::IsCommonWith(const TerrainEdge& _Edge) const {
  return (m_FromIndex == _Edge.m_FromIndex && m_ToIndex == _Edge.m_ToIndex) ||
         (m_FromIndex == _Edge.m_ToIndex && m_ToIndex == _Edge.m_FromIndex);
}

void TerrainSubcluster::ComputeBoundaries(const Mesh& _Mesh, std::span<const TerrainTriangle> _AllTriangles) {
  using namespace terrain_steps;
  // A side shared by two triangles of the region lies inside it; a side used once is boundary.
  const std::vector<TerrainEdge> boundaryEdges = FindBoundaryEdges(ListEdges(*this, _AllTriangles));
  m_Boundaries.clear();
  for (std::vector<int>& ring : TraceRings(boundaryEdges)) m_Boundaries.push_back(MakeBoundaries(std::move(ring), _Mesh));
  MarkHoles(m_Boundaries);
}

Mesh TerrainGenerator::Generate(Vector2 _Size, float _VertexDistance, int& _GridX) {
  RequireGridSize(_Size, _VertexDistance);
  const int gridX = CellsAlong(_Size.x, _VertexDistance);
  const int gridZ = CellsAlong(_Size.y, _VertexDistance);
  Mesh mesh;
  mesh.m_Name = c_MeshName;
  mesh.m_Vertices.reserve(static_cast<std::size_t>(gridX + 1) * static_cast<std::size_t>(gridZ + 1));
  // Column by column. Each coordinate is start + step * count rather than a
  // running sum, so the far vertices do not drift on large grids.
  for (int i = 0; i <= gridX; ++i) {
    const float x = -_Size.x / 2.0f + static_cast<float>(i) * _VertexDistance;
    for (int j = 0; j <= gridZ; ++j) {
      const float z = -_Size.y / 2.0f + static_cast<float>(j) * _VertexDistance;
      mesh.m_Vertices.emplace_back(x, 0.0f, z);
      mesh.m_Uvs.emplace_back(x, z);
    }
  }
  mesh.m_Triangles.reserve(static_cast<std::size_t>(gridX) * static_cast<std::size_t>(gridZ) * 6);
  for (int i = 0; i < gridX; ++i) {
    const int s = i * (gridZ + 1);
    for (int j = 0; j < gridZ; ++j) {
      // The left-and-near triangle of a cell comes first, then the far-and-right one;
      // LinkGridNeighbors tells them apart by even and odd index. With gridZ 2, cell (1, 0) has s
      // = 3 and gives (3, 4, 6) and (4, 7, 6), both facing up.
      mesh.m_Triangles.insert(mesh.m_Triangles.end(), {s + j, s + j + 1, s + gridZ + 1 + j});
      mesh.m_Triangles.insert(mesh.m_Triangles.end(), {s + j + 1, s + gridZ + 2 + j, s + gridZ + 1 + j});
    }
  }
  mesh.RecalculateNormals();
  _GridX = gridX;
  return mesh;
}

Mesh TerrainGenerator::Generate(Vector2 _Size, float _VertexDistance) {
  int gridX = 0;
  Mesh mesh = Generate(_Size, _VertexDistance, gridX);
  mesh.RecalculateBounds();
  mesh.RecalculateTangents();
  return mesh;
}

Mesh TerrainGenerator::Generate(Vector2 _Size, float _VertexDistance, float _MinHeight, float _MaxHeight,
                                float _NoiseFrequency, float _Seed, std::vector<Vector3>& _Vertices,
                                TerrainStatistics* _Statistics) {
  int gridX = 0;
  Mesh mesh = Generate(_Size, _VertexDistance, gridX);
  for (Vector3& v : mesh.m_Vertices) {
    v.y = PerlinNoise((v.x + _Seed) * _NoiseFrequency, (v.z + _Seed) * _NoiseFrequency) * _MaxHeight;
  }
  SimplifyAndFinish(mesh, gridX, _MinHeight, _Vertices, _Statistics);
  return mesh;
}

Mesh TerrainGenerator::Generate(Vector2 _Size, float _VertexDistance, float _MinHeight, float _MaxHeight,
                                const Texture2D& _HeightMap, std::vector<Vector3>& _Vertices,
                                TerrainStatistics* _Statistics) {
  int gridX = 0;
  Mesh mesh = Generate(_Size, _VertexDistance, gridX);
  // Scales positions to pixels below: with far.x 2 and a width of 8, x = -2, 0 and 2 give columns
  // 0, 4 and 8.
  const Vector2 far = FarCorner(mesh);
  const auto width = static_cast<float>(_HeightMap.Width());
  const auto height = static_cast<float>(_HeightMap.Height());
  for (Vector3& v : mesh.m_Vertices) {
    // Nearest pixel, halves to even; the far edge lands one past the last
    // pixel and reads the border (see Texture2D::GetPixel).
    const int u = static_cast<int>(std::nearbyint((far.x + v.x) / (2.0f * far.x) * width));
    const int w = static_cast<int>(std::nearbyint((far.y + v.z) / (2.0f * far.y) * height));
    v.y = _HeightMap.GetPixel(u, w).Grayscale() * _MaxHeight;
  }
  SimplifyAndFinish(mesh, gridX, _MinHeight, _Vertices, _Statistics);
  return mesh;
}

void TerrainGenerator::Simplify(Mesh& _Mesh, int _GridX, float _MinHeight, std::vector<Vector3>& _Vertices,
                                TerrainStatistics* _Statistics) {
  using namespace terrain_steps;
  std::vector<TerrainTriangle> triangles = BuildTriangles(_Mesh);
  std::vector<TerrainCluster> clusters = GroupBySlope(_Mesh);
  // Must come before the split, which walks m_Neighbors. Throws if the triangles do not divide
  // evenly into _GridX columns; 12 triangles in 3 columns give 4 each.
  LinkGridNeighbors(triangles, TrianglesPerColumn(_Mesh, _GridX));
  for (TerrainCluster& cluster : clusters) {
    SplitIntoSubclusters(cluster, triangles);
    for (TerrainSubcluster& subcluster : cluster.m_Subclusters) subcluster.ComputeBoundaries(_Mesh, triangles);
  }
  // The first step to change the mesh; the indices recorded so far refer to its old vertices.
  Rebuild(_Mesh, clusters, _MinHeight, _Vertices, _Statistics);
}

bool TerrainGenerator::IsPointInPolygon(Vector2 _P, std::span<const Vector2> _Polygon) {
  Vector2 low = _Polygon.front();
  Vector2 high = _Polygon.front();
  for (const Vector2& corner : _Polygon) {
    low = glm::min(low, corner);
    high = glm::max(high, corner);
  }
  if (_P.x < low.x || _P.x > high.x || _P.y < low.y || _P.y > high.y) return false;

  bool inside = false;
  // j trails i and starts at the last point, which closes the polygon. A repeated first point only
  // adds a side of no length, which never counts.
  for (std::size_t i = 0, j = _Polygon.size() - 1; i < _Polygon.size(); j = i++) {
    const Vector2 a = _Polygon[i];
    const Vector2 b = _Polygon[j];
    // Counts the sides crossed by a ray towards +x. One end must be above _P.y and the other not,
    // so level sides are skipped before the division. In the square (0, 0) to (4, 4), point (1, 2)
    // crosses only the side at x = 4 and is inside.
    if ((a.y > _P.y) != (b.y > _P.y) && _P.x < (b.x - a.x) * (_P.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

}  // namespace tools
