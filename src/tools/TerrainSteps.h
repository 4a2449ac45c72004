#pragma once
// TerrainSteps: the steps of TerrainGenerator::Simplify, one function each, so
// that the quadratic reference version (TerrainReference.h) can share the ones
// it does not replace. Not meant for callers of the generator.
//
//   BuildTriangles(mesh)                        edges, centres; triangle t is mesh triangle t
//   SlopeKeyOf(a, b, c)                         tilt and heading of its normal
//   GroupBySlope(mesh, triangles)               clusters in the order their keys first appear
//   TrianglesPerColumn(mesh, gridX)             triangles in one grid column
//   LinkGridNeighbors(triangles, perColumn)     neighbours across the sides of grid cells
//   SplitIntoSubclusters(cluster, triangles)    connected regions, depth first
//   ListEdges(subcluster, triangles)            every edge, triangle by triangle
//   FindBoundaryEdges(edges)                    edges that no other edge shares
//   TraceRings(boundaryEdges)                   closed rings of vertex indices
//   MakeBoundaries(ring, mesh)                  ring with its (x, z) and positions
//   MarkHoles(boundaries)                       rings found inside another ring
//   Rebuild(mesh, clusters, minHeight, ...)     kept vertices, triangulation, new mesh

#include <span>
#include <vector>

#include "tools/Mesh.h"
#include "tools/TerrainGenerator.h"

namespace tools::terrain_steps {

std::vector<TerrainTriangle> BuildTriangles(const Mesh& _Mesh);
TerrainSlopeKey SlopeKeyOf(const Vector3& _A, const Vector3& _B, const Vector3& _C);
std::vector<TerrainCluster> GroupBySlope(const Mesh& _Mesh);

// The grid has _GridX columns of equal height; a square grid has 2 * _GridX.
int TrianglesPerColumn(const Mesh& _Mesh, int _GridX);
void LinkGridNeighbors(std::vector<TerrainTriangle>& _Triangles, int _TrianglesPerColumn);

// Takes the regions out of _Cluster.m_Triangles (left empty) into its subclusters.
void SplitIntoSubclusters(TerrainCluster& _Cluster, std::span<const TerrainTriangle> _Triangles);

std::vector<TerrainEdge> ListEdges(const TerrainSubcluster& _Subcluster, std::span<const TerrainTriangle> _Triangles);
std::vector<TerrainEdge> FindBoundaryEdges(std::span<const TerrainEdge> _Edges);
std::vector<std::vector<int>> TraceRings(std::span<const TerrainEdge> _BoundaryEdges);
TerrainBoundaries MakeBoundaries(std::vector<int> _Ring, const Mesh& _Mesh);
void MarkHoles(std::vector<TerrainBoundaries>& _Boundaries);

void Rebuild(Mesh& _Mesh, const std::vector<TerrainCluster>& _Clusters, float _MinHeight,
             std::vector<Vector3>& _Vertices, TerrainStatistics* _Statistics);

}  // namespace tools::terrain_steps
