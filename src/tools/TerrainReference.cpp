/*
 * Collects regions and traces their rings by searching plain lists, while the slope grouping,
 * neighbour links, hole marking and rebuilding are shared with the real simplification through
 * terrain_steps. The order in which triangles and edges are taken decides the order of regions and
 * ring vertices, so it must stay in step with SplitIntoSubclusters and TraceRings.
 */
#include "tools/TerrainReference.h"

#include <algorithm>
#include <utility>

#include "tools/TerrainSteps.h"

namespace tools::reference {

namespace {

bool Contains(const std::vector<int>& _List, int _Value) {
  return std::find(_List.begin(), _List.end(), _Value) != _List.end();
}

// _Group must already hold _Triangle, or the walk would add it a second time on coming back from a
// neighbour.
void FindAllNeighbors(int _Triangle, std::span<const TerrainTriangle> _Triangles, const std::vector<int>& _Cluster,
                      std::vector<int>& _Group) {
  // Iterative only so that a flat 256 x 256 grid does not overflow the call
  // stack; the visiting order is the recursive one.
  std::vector<std::pair<int, std::size_t>> stack{{_Triangle, 0}};
  while (!stack.empty()) {
    auto& [triangle, next] = stack.back();
    const std::vector<int>& neighbors = _Triangles[static_cast<std::size_t>(triangle)].m_Neighbors;
    if (next == neighbors.size()) {
      stack.pop_back();
      continue;
    }
    // Advanced before the push below, which may move the stack's storage and leave triangle and
    // next dangling.
    const int neighbor = neighbors[next++];
    if (!Contains(_Group, neighbor) && Contains(_Cluster, neighbor)) {
      _Group.push_back(neighbor);
      stack.emplace_back(neighbor, 0);
    }
  }
}

}  // namespace

void QuadraticSplitIntoSubclusters(TerrainCluster& _Cluster, std::span<const TerrainTriangle> _Triangles) {
  while (!_Cluster.m_Triangles.empty()) {
    std::vector<int> group{_Cluster.m_Triangles.front()};
    FindAllNeighbors(group.front(), _Triangles, _Cluster.m_Triangles, group);
    // Keeps the order of what is left, so the next seed is again the lowest index. With 0-1 and
    // 4-5 linked, {0, 1, 4, 5} splits into {0, 1} and {4, 5}.
    std::erase_if(_Cluster.m_Triangles, [&](int _T) { return Contains(group, _T); });
    _Cluster.m_Subclusters.push_back(TerrainSubcluster{std::move(group), {}});
  }
}

void QuadraticComputeBoundaries(TerrainSubcluster& _Subcluster, const Mesh& _Mesh,
                                std::span<const TerrainTriangle> _Triangles) {
  const std::vector<TerrainEdge> edges = terrain_steps::ListEdges(_Subcluster, _Triangles);
  std::vector<TerrainEdge> remaining;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    bool shared = false;
    // An edge is not compared with itself, or none would ever remain.
    for (std::size_t j = 0; j < edges.size() && !shared; ++j) shared = j != i && edges[i].IsCommonWith(edges[j]);
    if (!shared) remaining.push_back(edges[i]);
  }

  _Subcluster.m_Boundaries.clear();
  while (!remaining.empty()) {
    std::vector<int> ring{remaining.front().m_FromIndex, remaining.front().m_ToIndex};
    int current = remaining.front().m_ToIndex;
    remaining.erase(remaining.begin());
    while (true) {
      const auto touching = std::find_if(remaining.begin(), remaining.end(), [&](const TerrainEdge& _E) {
        return _E.m_FromIndex == current || _E.m_ToIndex == current;
      });
      // No edge left at this vertex ends the ring. Edges 0-1, 1-3, 3-2 and 2-0 give {0, 1, 3, 2,
      // 0}, the first vertex repeated.
      if (touching == remaining.end()) break;
      // Edges may be walked against their direction. Both ends are read before the erase, which
      // invalidates touching.
      current = touching->m_FromIndex == current ? touching->m_ToIndex : touching->m_FromIndex;
      ring.push_back(current);
      remaining.erase(touching);
    }
    _Subcluster.m_Boundaries.push_back(terrain_steps::MakeBoundaries(std::move(ring), _Mesh));
  }
  terrain_steps::MarkHoles(_Subcluster.m_Boundaries);
}

void QuadraticSimplify(Mesh& _Mesh, int _GridX, float _MinHeight, std::vector<Vector3>& _Vertices) {
  using namespace terrain_steps;
  std::vector<TerrainTriangle> triangles = BuildTriangles(_Mesh);
  std::vector<TerrainCluster> clusters = GroupBySlope(_Mesh);
  LinkGridNeighbors(triangles, TrianglesPerColumn(_Mesh, _GridX));
  for (TerrainCluster& cluster : clusters) {
    QuadraticSplitIntoSubclusters(cluster, triangles);
    for (TerrainSubcluster& subcluster : cluster.m_Subclusters) QuadraticComputeBoundaries(subcluster, _Mesh, triangles);
  }
  Rebuild(_Mesh, clusters, _MinHeight, _Vertices, nullptr);
}

}  // namespace tools::reference
