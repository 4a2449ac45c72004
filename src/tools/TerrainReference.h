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

void QuadraticSimplify(Mesh& mesh, int gridX, float minHeight, std::vector<Vector3>& vertices);
void QuadraticSplitIntoSubclusters(TerrainCluster& cluster, std::span<const TerrainTriangle> triangles);
void QuadraticComputeBoundaries(TerrainSubcluster& subcluster, const Mesh& mesh,
                                std::span<const TerrainTriangle> triangles);

}  // namespace tools::reference
