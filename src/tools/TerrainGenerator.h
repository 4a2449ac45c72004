#pragma once
// TerrainGenerator: terrain meshes for background scenery, built offline.
//
// A regular grid in the x-z plane, raised by Perlin noise or by a grey height
// map, then simplified: connected triangles of the same slope merge into one
// flat-shaded region, whose outline and holes are traced and re-triangulated
// from the boundary alone, so the vertices inside a region disappear.
//
//   Generate(size, distance, gridX)          flat grid (heights 0), normals
//   Generate(size, distance)                 flat grid, normals, bounds, tangents
//   Generate(size, distance, min, max,
//            frequency, seed, vertices)      noise terrain, simplified
//   Generate(size, distance, min, max,
//            heightMap, vertices)            height-map terrain, simplified
//   Simplify(mesh, gridX, minHeight, vertices)   rewrites the mesh in place
//   IsPointInPolygon(point, polygon)         even-odd rule
//
// Working records of the simplification, made and dropped within one call:
//   TerrainEdge, TerrainTriangle, TerrainBoundaries, TerrainSubcluster, TerrainCluster
// Every mesh made here is named "Terrain"; a vertex's UV is its (x, z).

#include <array>
#include <span>
#include <vector>

#include "tools/Mesh.h"
#include "tools/Texture2D.h"
#include "tools/Types.h"

namespace tools {

// One side of a triangle; its direction follows the triangle's winding.
struct TerrainEdge {
  int m_FromIndex = 0;  // mesh vertex indices
  int m_ToIndex = 0;

  // Both edges join the same two vertices, in either direction.
  bool IsCommonWith(const TerrainEdge& edge) const;
};

struct TerrainTriangle {
  std::array<TerrainEdge, 3> m_Edges;  // a->b, b->c, c->a of triangle (a, b, c)
  Vector3 m_Center{0.0f};              // mean of the corners
  std::vector<int> m_Neighbors;        // triangles across its sides, by index in the mesh
};

// One closed ring of a region's boundary.
struct TerrainBoundaries {
  bool m_IsHole = false;           // found inside another ring of the region
  std::vector<int> m_Indexes;      // mesh vertices along the ring, first repeated at the end
  std::vector<Vector2> m_Shape;    // their (x, z)
  std::vector<Vector3> m_Shape3D;  // their positions
};

// Which way a triangle faces, in 1/10000 degree, rounded up: its tilt from
// world up and, when tilted, the heading of the horizontal part of its normal
// (its downhill side). The heading keeps apart faces that tilt alike but face
// other ways, such as the two sides of a ridge, which no flat region can hold.
struct TerrainSlopeKey {
  int m_Tilt = 0;
  int m_Heading = 0;  // 0 when flat
  bool operator==(const TerrainSlopeKey&) const = default;
};

// One connected group of triangles of a single slope: a region.
struct TerrainSubcluster {
  std::vector<int> m_Triangles;  // by index in the mesh, seed first
  std::vector<TerrainBoundaries> m_Boundaries;

  // Traces the outline and holes of the region from its triangles' edges.
  void ComputeBoundaries(const Mesh& mesh, std::span<const TerrainTriangle> allTriangles);
};

// All triangles of one slope key (in mesh order), split into its connected regions.
struct TerrainCluster {
  TerrainSlopeKey m_Key;
  std::vector<int> m_Triangles;  // mesh order; emptied as the regions are taken out
  std::vector<TerrainSubcluster> m_Subclusters;
};

// What one simplification found, for reports.
struct TerrainStatistics {
  int m_Regions = 0;
  int m_DroppedRegions = 0;  // below the minimum height, left without triangles
  int m_Rings = 0;
  int m_Holes = 0;
};

class TerrainGenerator {
public:
  static Mesh Generate(Vector2 size, float vertexDistance, int& gridX);
  static Mesh Generate(Vector2 size, float vertexDistance);
  static Mesh Generate(Vector2 size, float vertexDistance, float minHeight, float maxHeight, float noiseFrequency,
                       float seed, std::vector<Vector3>& vertices, TerrainStatistics* statistics = nullptr);
  static Mesh Generate(Vector2 size, float vertexDistance, float minHeight, float maxHeight, const Texture2D& heightMap,
                       std::vector<Vector3>& vertices, TerrainStatistics* statistics = nullptr);

  // mesh must be a grid as Generate lays it out, with at least one cell.
  // Regions whose highest point is below minHeight get no triangles (their
  // ring vertices stay). vertices receives the corners of the first region's
  // triangles.
  static void Simplify(Mesh& mesh, int gridX, float minHeight, std::vector<Vector3>& vertices,
                       TerrainStatistics* statistics = nullptr);

  // polygon needs at least one point; its last point joins back to the first.
  static bool IsPointInPolygon(Vector2 p, std::span<const Vector2> polygon);
};

}  // namespace tools
