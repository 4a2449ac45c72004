#pragma once
// TerrainReference: the simplification done the straightforward way, to check
// and to measure the real one against. Same steps and same output as
// TerrainGenerator::Simplify, but the group collection searches plain lists
// and the boundary search compares every edge of a region with every other,
// so both grow with the square of a region's size. Not for production use.
//
//   QuadraticSimplify(mesh, gridX, minHeight, vertices)
//   QuadraticSplitIntoSubclusters(cluster, triangles)
//   QuadraticComputeBoundaries(subcluster, mesh, triangles)

#include <span>
#include <vector>

#include "tools/Mesh.h"
#include "tools/TerrainGenerator.h"

namespace tools::reference {

void QuadraticSimplify(Mesh& _Mesh, int _GridX, float _MinHeight, std::vector<Vector3>& _Vertices);
void QuadraticSplitIntoSubclusters(TerrainCluster& _Cluster, std::span<const TerrainTriangle> _Triangles);
void QuadraticComputeBoundaries(TerrainSubcluster& _Subcluster, const Mesh& _Mesh,
                                std::span<const TerrainTriangle> _Triangles);

}  // namespace tools::reference
