#include "tools/TerrainSteps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "tools/PolygonTriangulator.h"

namespace tools::terrain_steps {

namespace {

constexpr double c_KeysPerDegree = 10000.0;
// Rounding noise of the angle itself; without this slack the triangles of one
// plane whose angle sits exactly on a key border (45 degrees) could split.
constexpr double c_KeySlack = 1e-6;

constexpr double c_Pi = 3.14159265358979323846;

// An angle in radians as a key: 1/10000 degree, rounded up.
int KeyOf(double radians) {
  return static_cast<int>(std::ceil(radians * (180.0 / c_Pi) * c_KeysPerDegree - c_KeySlack));
}

// Both orders of one pair give one key.
std::uint64_t UnorderedPairKey(int a, int b) {
  const auto low = static_cast<std::uint32_t>(std::min(a, b));
  const auto high = static_cast<std::uint32_t>(std::max(a, b));
  return (static_cast<std::uint64_t>(high) << 32) | low;
}

std::uint64_t PairKey(int a, int b) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}

const Vector3& VertexAt(const Mesh& mesh, int index) { return mesh.m_Vertices[static_cast<std::size_t>(index)]; }

// Exact-equality key for a position; -0 and +0 are the same place.
struct PositionKey {
  std::uint32_t m_Bits[3];
  explicit PositionKey(const Vector3& p) {
    for (int i = 0; i < 3; ++i) {
      const float value = p[i] == 0.0f ? 0.0f : p[i];
      std::memcpy(&m_Bits[i], &value, sizeof(float));
    }
  }
  bool operator==(const PositionKey& o) const {
    return m_Bits[0] == o.m_Bits[0] && m_Bits[1] == o.m_Bits[1] && m_Bits[2] == o.m_Bits[2];
  }
};

struct PositionKeyHash {
  std::size_t operator()(const PositionKey& k) const {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint32_t bits : k.m_Bits) h = (h ^ bits) * 1099511628211ull;
    return static_cast<std::size_t>(h);
  }
};

}  // namespace

std::vector<TerrainTriangle> BuildTriangles(const Mesh& mesh) {
  std::vector<TerrainTriangle> triangles(mesh.TriangleCount());
  for (std::size_t t = 0; t < triangles.size(); ++t) {
    const int a = mesh.m_Triangles[t * 3];
    const int b = mesh.m_Triangles[t * 3 + 1];
    const int c = mesh.m_Triangles[t * 3 + 2];
    triangles[t].m_Edges = {TerrainEdge{a, b}, TerrainEdge{b, c}, TerrainEdge{c, a}};
    triangles[t].m_Center = (VertexAt(mesh, a) + VertexAt(mesh, b) + VertexAt(mesh, c)) / 3.0f;
  }
  return triangles;
}

TerrainSlopeKey SlopeKeyOf(const Vector3& a, const Vector3& b, const Vector3& c) {
  // Double precision, so that the triangles of one plane agree on their key.
  const glm::dvec3 n = glm::cross(glm::dvec3(b) - glm::dvec3(a), glm::dvec3(c) - glm::dvec3(a));
  TerrainSlopeKey key;
  key.m_Tilt = KeyOf(std::atan2(std::hypot(n.x, n.z), n.y));
  if (key.m_Tilt == 0) return key;
  // +0 for -0, so that a face turned exactly to -z is always at +180 degrees.
  key.m_Heading = KeyOf(std::atan2(n.x + 0.0, n.z));
  if (key.m_Heading == KeyOf(-c_Pi)) key.m_Heading = KeyOf(c_Pi);
  return key;
}

std::vector<TerrainCluster> GroupBySlope(const Mesh& mesh) {
  std::vector<TerrainCluster> clusters;
  std::unordered_map<std::uint64_t, std::size_t> clusterOfKey;
  for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
    const TerrainSlopeKey key = SlopeKeyOf(mesh.Corner(t, 0), mesh.Corner(t, 1), mesh.Corner(t, 2));
    const auto [slot, isNew] = clusterOfKey.try_emplace(PairKey(key.m_Tilt, key.m_Heading), clusters.size());
    if (isNew) clusters.push_back(TerrainCluster{key, {}, {}});
    clusters[slot->second].m_Triangles.push_back(static_cast<int>(t));
  }
  return clusters;
}

int TrianglesPerColumn(const Mesh& mesh, int gridX) {
  if (gridX <= 0 || mesh.TriangleCount() == 0 || mesh.TriangleCount() % static_cast<std::size_t>(gridX) != 0) {
    throw std::invalid_argument("Simplify: the mesh is not a grid of " + std::to_string(gridX) + " columns");
  }
  return static_cast<int>(mesh.TriangleCount() / static_cast<std::size_t>(gridX));
}

void LinkGridNeighbors(std::vector<TerrainTriangle>& triangles, int trianglesPerColumn) {
  const int r = trianglesPerColumn;
  const int count = static_cast<int>(triangles.size());
  for (int t = 0; t < count; ++t) {
    std::vector<int>& neighbors = triangles[static_cast<std::size_t>(t)].m_Neighbors;
    neighbors.clear();
    if (t % 2 == 1) {
      // The far-and-right triangle of its cell: across the diagonal, the far
      // side (next cell up the column) and the right side (next column).
      neighbors.push_back(t - 1);
      if ((t + 1) % r != 0) neighbors.push_back(t + 1);
      if (t + r - 1 < count - 1) neighbors.push_back(t + r - 1);
    } else {
      // The left-and-near triangle: across the diagonal, the near side and the left side.
      neighbors.push_back(t + 1);
      if (t % r != 0) neighbors.push_back(t - 1);
      if (t - r + 1 > 0) neighbors.push_back(t - r + 1);
    }
  }
}

void SplitIntoSubclusters(TerrainCluster& cluster, std::span<const TerrainTriangle> triangles) {
  // Membership flags stand in for searching the lists; they cover the
  // cluster's triangles only, looked up by mesh index.
  std::unordered_map<int, bool> remaining;  // triangle -> still in the cluster and in no group
  remaining.reserve(cluster.m_Triangles.size());
  for (int t : cluster.m_Triangles) remaining.emplace(t, true);

  struct Visit {
    int m_Triangle;
    std::size_t m_NextNeighbor;
  };
  std::vector<Visit> stack;
  std::size_t seedCursor = 0;
  while (true) {
    while (seedCursor < cluster.m_Triangles.size() && !remaining[cluster.m_Triangles[seedCursor]]) ++seedCursor;
    if (seedCursor == cluster.m_Triangles.size()) break;
    const int seed = cluster.m_Triangles[seedCursor];

    TerrainSubcluster group;
    group.m_Triangles.push_back(seed);
    remaining[seed] = false;
    // Depth first, each neighbour explored completely before the next one, as
    // the recursive search would; the stack keeps deep regions off the call stack.
    stack.push_back({seed, 0});
    while (!stack.empty()) {
      Visit& top = stack.back();
      const std::vector<int>& neighbors = triangles[static_cast<std::size_t>(top.m_Triangle)].m_Neighbors;
      if (top.m_NextNeighbor == neighbors.size()) {
        stack.pop_back();
        continue;
      }
      const int neighbor = neighbors[top.m_NextNeighbor++];
      const auto found = remaining.find(neighbor);
      if (found == remaining.end() || !found->second) continue;
      found->second = false;
      group.m_Triangles.push_back(neighbor);
      stack.push_back({neighbor, 0});
    }
    cluster.m_Subclusters.push_back(std::move(group));
  }
  cluster.m_Triangles.clear();
}

std::vector<TerrainEdge> ListEdges(const TerrainSubcluster& subcluster, std::span<const TerrainTriangle> triangles) {
  std::vector<TerrainEdge> edges;
  edges.reserve(subcluster.m_Triangles.size() * 3);
  for (int t : subcluster.m_Triangles) {
    const auto& triangleEdges = triangles[static_cast<std::size_t>(t)].m_Edges;
    edges.insert(edges.end(), triangleEdges.begin(), triangleEdges.end());
  }
  return edges;
}

std::vector<TerrainEdge> FindBoundaryEdges(std::span<const TerrainEdge> edges) {
  std::unordered_map<std::uint64_t, int> uses;
  uses.reserve(edges.size());
  for (const TerrainEdge& edge : edges) ++uses[UnorderedPairKey(edge.m_FromIndex, edge.m_ToIndex)];
  std::vector<TerrainEdge> boundary;
  for (const TerrainEdge& edge : edges) {
    if (uses[UnorderedPairKey(edge.m_FromIndex, edge.m_ToIndex)] == 1) boundary.push_back(edge);
  }
  return boundary;
}

std::vector<std::vector<int>> TraceRings(std::span<const TerrainEdge> boundaryEdges) {
  // For every vertex, the positions of the edges touching it, ascending, and a
  // cursor past the ones already taken: "the first remaining edge touching the
  // vertex" is then found without rescanning the list.
  std::unordered_map<int, int> slotOfVertex;
  std::vector<std::vector<std::size_t>> edgesAt;
  for (std::size_t e = 0; e < boundaryEdges.size(); ++e) {
    for (int vertex : {boundaryEdges[e].m_FromIndex, boundaryEdges[e].m_ToIndex}) {
      const auto [slot, isNew] = slotOfVertex.try_emplace(vertex, static_cast<int>(edgesAt.size()));
      if (isNew) edgesAt.emplace_back();
      edgesAt[static_cast<std::size_t>(slot->second)].push_back(e);
    }
  }
  std::vector<std::size_t> cursor(edgesAt.size(), 0);
  std::vector<bool> taken(boundaryEdges.size(), false);

  const auto takeEdgeAt = [&](int vertex) -> std::ptrdiff_t {
    const auto slot = static_cast<std::size_t>(slotOfVertex.at(vertex));
    const std::vector<std::size_t>& list = edgesAt[slot];
    std::size_t& next = cursor[slot];
    while (next < list.size() && taken[list[next]]) ++next;
    if (next == list.size()) return -1;
    taken[list[next]] = true;
    return static_cast<std::ptrdiff_t>(list[next]);
  };

  std::vector<std::vector<int>> rings;
  std::size_t firstRemaining = 0;
  while (true) {
    while (firstRemaining < boundaryEdges.size() && taken[firstRemaining]) ++firstRemaining;
    if (firstRemaining == boundaryEdges.size()) break;
    const TerrainEdge& start = boundaryEdges[firstRemaining];
    taken[firstRemaining] = true;
    std::vector<int> ring{start.m_FromIndex, start.m_ToIndex};
    int current = start.m_ToIndex;
    for (std::ptrdiff_t e = takeEdgeAt(current); e >= 0; e = takeEdgeAt(current)) {
      const TerrainEdge& edge = boundaryEdges[static_cast<std::size_t>(e)];
      current = edge.m_FromIndex == current ? edge.m_ToIndex : edge.m_FromIndex;
      ring.push_back(current);
    }
    rings.push_back(std::move(ring));
  }
  return rings;
}

TerrainBoundaries MakeBoundaries(std::vector<int> ring, const Mesh& mesh) {
  TerrainBoundaries boundaries;
  boundaries.m_Shape.reserve(ring.size());
  boundaries.m_Shape3D.reserve(ring.size());
  for (int index : ring) {
    const Vector3& p = VertexAt(mesh, index);
    boundaries.m_Shape3D.push_back(p);
    boundaries.m_Shape.emplace_back(p.x, p.z);
  }
  boundaries.m_Indexes = std::move(ring);
  return boundaries;
}

void MarkHoles(std::vector<TerrainBoundaries>& boundaries) {
  if (boundaries.size() < 2) return;
  for (std::size_t i = 0; i < boundaries.size(); ++i) {
    const Vector2 first = boundaries[i].m_Shape.front();
    for (std::size_t j = 0; j < boundaries.size() && !boundaries[i].m_IsHole; ++j) {
      if (j != i && TerrainGenerator::IsPointInPolygon(first, boundaries[j].m_Shape)) boundaries[i].m_IsHole = true;
    }
  }
}

namespace {

PolygonRing RingOf(const TerrainBoundaries& boundaries) { return {boundaries.m_Shape3D, boundaries.m_Shape}; }

// The outline is the last ring not found inside another. Rings that touch at a
// vertex can fool that test (a ring's first vertex may lie on another ring),
// so any further ring not taken for a hole is passed along too: the
// triangulator fills what an odd number of rings enclose, whichever list a
// ring is in, and dropping it would lose or misplace part of the region.
void BuildPolygon(const TerrainSubcluster& subcluster, PolygonRing& outlineIn, std::vector<PolygonRing>& holes) {
  const std::vector<TerrainBoundaries>& rings = subcluster.m_Boundaries;
  std::size_t outline = rings.size();
  for (std::size_t i = 0; i < rings.size(); ++i) {
    if (!rings[i].m_IsHole) outline = i;
  }
  if (outline == rings.size()) outline = 0;
  outlineIn = RingOf(rings[outline]);
  for (std::size_t i = 0; i < rings.size(); ++i) {
    if (i != outline && rings[i].m_IsHole) holes.push_back(RingOf(rings[i]));
  }
  for (std::size_t i = 0; i < rings.size(); ++i) {
    if (i != outline && !rings[i].m_IsHole) holes.push_back(RingOf(rings[i]));
  }
}

float HighestPoint(const TerrainSubcluster& subcluster) {
  float maxY = std::numeric_limits<float>::lowest();
  for (const TerrainBoundaries& ring : subcluster.m_Boundaries) {
    for (const Vector3& p : ring.m_Shape3D) maxY = std::max(maxY, p.y);
  }
  return maxY;
}

// Every ring vertex, ranked by its index in the old mesh; -1 for the others.
std::vector<int> RankRingVertices(const std::vector<TerrainCluster>& clusters, std::size_t vertexCount) {
  std::vector<int> newIndex(vertexCount, -1);
  for (const TerrainCluster& cluster : clusters) {
    for (const TerrainSubcluster& subcluster : cluster.m_Subclusters) {
      for (const TerrainBoundaries& ring : subcluster.m_Boundaries) {
        for (int index : ring.m_Indexes) newIndex[static_cast<std::size_t>(index)] = 0;
      }
    }
  }
  int rank = 0;
  for (int& slot : newIndex) {
    if (slot == 0) slot = rank++;
  }
  return newIndex;
}

// The region's triangles in new vertex indices, wound like the grid's (facing up).
std::vector<int> TriangulateRegion(const TerrainSubcluster& subcluster, const std::vector<int>& newIndex) {
  PolygonRing outline;
  std::vector<PolygonRing> holes;
  BuildPolygon(subcluster, outline, holes);
  const PolygonTriangulation triangulation = PolygonTriangulator::Triangulate(outline, holes);

  std::unordered_map<PositionKey, int, PositionKeyHash> meshIndexAt;
  for (const TerrainBoundaries& ring : subcluster.m_Boundaries) {
    for (std::size_t i = 0; i < ring.m_Indexes.size(); ++i) {
      meshIndexAt.try_emplace(PositionKey(ring.m_Shape3D[i]), ring.m_Indexes[i]);
    }
  }
  std::vector<int> newIndexOfVertex;
  newIndexOfVertex.reserve(triangulation.m_Vertices.size());
  for (const Vector3& vertex : triangulation.m_Vertices) {
    const auto found = meshIndexAt.find(PositionKey(vertex));
    if (found == meshIndexAt.end()) throw std::logic_error("Simplify: the triangulation returned a point of no ring");
    newIndexOfVertex.push_back(newIndex[static_cast<std::size_t>(found->second)]);
  }
  std::vector<int> triangles;
  triangles.reserve(triangulation.m_Triangles.size());
  for (std::size_t t = 0; t + 2 < triangulation.m_Triangles.size(); t += 3) {
    // Counter-clockwise in the (x, z) plane is clockwise seen from above.
    for (std::size_t corner : {t, t + 2, t + 1}) {
      triangles.push_back(newIndexOfVertex[static_cast<std::size_t>(triangulation.m_Triangles[corner])]);
    }
  }
  return triangles;
}

}  // namespace

void Rebuild(Mesh& mesh, const std::vector<TerrainCluster>& clusters, float minHeight, std::vector<Vector3>& verticesIn,
             TerrainStatistics* statisticsIn) {
  const std::vector<int> newIndex = RankRingVertices(clusters, mesh.m_Vertices.size());
  std::vector<Vector3> vertices;
  std::vector<Vector2> uvs;
  for (std::size_t v = 0; v < newIndex.size(); ++v) {
    if (newIndex[v] < 0) continue;
    vertices.push_back(mesh.m_Vertices[v]);
    uvs.emplace_back(mesh.m_Vertices[v].x, mesh.m_Vertices[v].z);
  }

  TerrainStatistics statistics;
  std::vector<int> triangles;
  verticesIn.clear();
  bool isFirstRegion = true;
  for (const TerrainCluster& cluster : clusters) {
    for (const TerrainSubcluster& subcluster : cluster.m_Subclusters) {
      ++statistics.m_Regions;
      statistics.m_Rings += static_cast<int>(subcluster.m_Boundaries.size());
      for (const TerrainBoundaries& ring : subcluster.m_Boundaries) statistics.m_Holes += ring.m_IsHole ? 1 : 0;
      const bool isFirst = std::exchange(isFirstRegion, false);
      if (HighestPoint(subcluster) < minHeight) {
        ++statistics.m_DroppedRegions;
        continue;
      }
      const std::vector<int> region = TriangulateRegion(subcluster, newIndex);
      if (isFirst) {
        for (int index : region) verticesIn.push_back(vertices[static_cast<std::size_t>(index)]);
      }
      triangles.insert(triangles.end(), region.begin(), region.end());
    }
  }

  mesh.Clear();
  mesh.m_Vertices = std::move(vertices);
  mesh.m_Triangles = std::move(triangles);
  mesh.m_Uvs = std::move(uvs);
  mesh.RecalculateNormals();
  mesh.RecalculateBounds();
  mesh.RecalculateTangents();
  if (statisticsIn != nullptr) *statisticsIn = statistics;
}

}  // namespace tools::terrain_steps
