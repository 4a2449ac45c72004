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

std::vector<TerrainTriangle> BuildTriangles(const Mesh& mesh);
TerrainSlopeKey SlopeKeyOf(const Vector3& a, const Vector3& b, const Vector3& c);
std::vector<TerrainCluster> GroupBySlope(const Mesh& mesh);

// The grid has gridX columns of equal height; a square grid has 2 * gridX.
int TrianglesPerColumn(const Mesh& mesh, int gridX);
void LinkGridNeighbors(std::vector<TerrainTriangle>& triangles, int trianglesPerColumn);

// Takes the regions out of cluster.m_Triangles (left empty) into its subclusters.
void SplitIntoSubclusters(TerrainCluster& cluster, std::span<const TerrainTriangle> triangles);

std::vector<TerrainEdge> ListEdges(const TerrainSubcluster& subcluster, std::span<const TerrainTriangle> triangles);
std::vector<TerrainEdge> FindBoundaryEdges(std::span<const TerrainEdge> edges);
std::vector<std::vector<int>> TraceRings(std::span<const TerrainEdge> boundaryEdges);
TerrainBoundaries MakeBoundaries(std::vector<int> ring, const Mesh& mesh);
void MarkHoles(std::vector<TerrainBoundaries>& boundaries);

void Rebuild(Mesh& mesh, const std::vector<TerrainCluster>& clusters, float minHeight, std::vector<Vector3>& vertices,
             TerrainStatistics* statistics);

}  // namespace tools::terrain_steps
