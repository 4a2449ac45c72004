// Terrain simplification: the hashed, linear-time steps against the
// straightforward version that compares every edge of a region with every
// other and searches plain lists.
//
// The input is a terraced terrain: noise rounded to five levels, with the
// same shape at every resolution, so its plateaus (the large flat regions)
// grow with the square of the grid's side. Each iteration also copies the
// grid, since Simplify rewrites it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "tools/PerlinNoise.h"
#include "tools/TerrainGenerator.h"
#include "tools/TerrainReference.h"

namespace {

using tools::Mesh;
using tools::Vector2;
using tools::Vector3;

struct TerracedGrid {
  Mesh m_Mesh;
  int m_GridX = 0;
};

TerracedGrid MakeTerraces(int cells) {
  TerracedGrid grid;
  const auto side = static_cast<float>(cells);
  grid.m_Mesh = tools::TerrainGenerator::Generate(Vector2(side, side), 1.0f, grid.m_GridX);
  for (Vector3& v : grid.m_Mesh.m_Vertices) {
    const float u = (v.x / side + 0.5f) * 3.0f + 0.37f;
    const float w = (v.z / side + 0.5f) * 3.0f + 0.61f;
    v.y = std::round(tools::PerlinNoise(u, w) * 4.0f);
  }
  return grid;
}

constexpr float c_KeepAll = std::numeric_limits<float>::lowest();

void BM_Simplify(benchmark::State& state) {
  const TerracedGrid grid = MakeTerraces(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Mesh mesh = grid.m_Mesh;
    std::vector<Vector3> firstRegion;
    tools::TerrainGenerator::Simplify(mesh, grid.m_GridX, c_KeepAll, firstRegion);
    benchmark::DoNotOptimize(mesh.m_Triangles.data());
  }
  state.SetComplexityN(static_cast<std::int64_t>(grid.m_Mesh.TriangleCount()));
}

void BM_QuadraticSimplify(benchmark::State& state) {
  const TerracedGrid grid = MakeTerraces(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Mesh mesh = grid.m_Mesh;
    std::vector<Vector3> firstRegion;
    tools::reference::QuadraticSimplify(mesh, grid.m_GridX, c_KeepAll, firstRegion);
    benchmark::DoNotOptimize(mesh.m_Triangles.data());
  }
  state.SetComplexityN(static_cast<std::int64_t>(grid.m_Mesh.TriangleCount()));
}

// Arguments are cells per side; N reported to Complexity() is the triangle count.
BENCHMARK(BM_Simplify)->RangeMultiplier(2)->Range(32, 256)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_QuadraticSimplify)
    ->RangeMultiplier(2)
    ->Range(32, 256)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity();

}  // namespace
