/*
 * Reduces a grid mesh to the outlines of its flat regions. Slope clusters are split into connected
 * regions, the rings of each region are traced, and the mesh is rebuilt from those rings.
 * Splitting and ring tracing are done here by plain list scans, while the other steps are called
 * from terrain_steps. The splitting empties a cluster's triangle list into its subclusters, and
 * their boundaries must be filled before the rebuild reads them.
 */
#include "tools/TerrainReference.h"

#include <algorithm>
#include <utility>

#include "tools/TerrainSteps.h"

namespace tools::reference {

namespace {

bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// group must already hold triangleIn: it serves as both the result and the visited set. Each stack
// entry pairs a triangle with the position of its next untried neighbour.
void FindAllNeighbors(int triangleIn, std::span<const TerrainTriangle> triangles, const std::vector<int>& cluster,
                      std::vector<int>& group) {
  // Iterative only so that a flat 256 x 256 grid does not overflow the call
  // stack; the visiting order is the recursive one.
  std::vector<std::pair<int, std::size_t>> stack{{triangleIn, 0}};
  while (!stack.empty()) {
    auto& [triangle, next] = stack.back();
    const std::vector<int>& neighbors = triangles[static_cast<std::size_t>(triangle)].m_Neighbors;
    if (next == neighbors.size()) {
      stack.pop_back();
      continue;
    }
    // Advance next before the push below: emplace_back may reallocate the stack, which leaves
    // triangle and next dangling.
    const int neighbor = neighbors[next++];
    if (!Contains(group, neighbor) && Contains(cluster, neighbor)) {
      group.push_back(neighbor);
      stack.emplace_back(neighbor, 0);
    }
  }
}

}  // namespace

void QuadraticSplitIntoSubclusters(TerrainCluster& cluster, std::span<const TerrainTriangle> triangles) {
  while (!cluster.m_Triangles.empty()) {
    std::vector<int> group{cluster.m_Triangles.front()};
    FindAllNeighbors(group.front(), triangles, cluster.m_Triangles, group);
    // The search reads this list, so members leave it only once the group is complete. The seed is
    // among them, so every pass shrinks the list and the loop ends.
    std::erase_if(cluster.m_Triangles, [&](int t) { return Contains(group, t); });
    cluster.m_Subclusters.push_back(TerrainSubcluster{std::move(group), {}});
  }
}

void QuadraticComputeBoundaries(TerrainSubcluster& subcluster, const Mesh& mesh,
                                std::span<const TerrainTriangle> triangles) {
  const std::vector<TerrainEdge> edges = terrain_steps::ListEdges(subcluster, triangles);
  std::vector<TerrainEdge> remaining;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    bool shared = false;
    // Triangles (0,1,2) and (2,1,3) both list side 1-2, so both copies drop out and 0-1, 2-0, 1-3,
    // 3-2 remain.
    for (std::size_t j = 0; j < edges.size() && !shared; ++j) shared = j != i && edges[i].IsCommonWith(edges[j]);
    if (!shared) remaining.push_back(edges[i]);
  }

  subcluster.m_Boundaries.clear();
  while (!remaining.empty()) {
    std::vector<int> ring{remaining.front().m_FromIndex, remaining.front().m_ToIndex};
    int current = remaining.front().m_ToIndex;
    remaining.erase(remaining.begin());
    while (true) {
      const auto touching = std::find_if(remaining.begin(), remaining.end(), [&](const TerrainEdge& e) {
        return e.m_FromIndex == current || e.m_ToIndex == current;
      });
      if (touching == remaining.end()) break;
      // An edge may be walked against its direction. The four edges above give the ring 0, 1, 3,
      // 2, 0, which ends when no remaining edge touches 0.
      current = touching->m_FromIndex == current ? touching->m_ToIndex : touching->m_FromIndex;
      ring.push_back(current);
      remaining.erase(touching);
    }
    subcluster.m_Boundaries.push_back(terrain_steps::MakeBoundaries(std::move(ring), mesh));
  }
  terrain_steps::MarkHoles(subcluster.m_Boundaries);
}

void QuadraticSimplify(Mesh& mesh, int gridX, float minHeight, std::vector<Vector3>& vertices) {
  using namespace terrain_steps;
  std::vector<TerrainTriangle> triangles = BuildTriangles(mesh);
  std::vector<TerrainCluster> clusters = GroupBySlope(mesh);
  // TrianglesPerColumn throws when gridX does not divide the triangle count; the mesh is still
  // unchanged then.
  LinkGridNeighbors(triangles, TrianglesPerColumn(mesh, gridX));
  for (TerrainCluster& cluster : clusters) {
    QuadraticSplitIntoSubclusters(cluster, triangles);
    for (TerrainSubcluster& subcluster : cluster.m_Subclusters) QuadraticComputeBoundaries(subcluster, mesh, triangles);
  }
  Rebuild(mesh, clusters, minHeight, vertices, nullptr);
}

}  // namespace tools::reference
