/*
 * Builds flat-celled terrain whose vertex heights come from a callback, then judges a mesh by
 * counting the triangles over sample points seen from above. The coverage check walks the cells of
 * a Grid, but the triangles come from the mesh passed beside it, so a changed mesh can be compared
 * with the original extent. PNG output goes through a shared temp directory and throws on failure.
 */
#include "TerrainTestSupport.h"

#include <filesystem>
#include <sstream>
#include <stdexcept>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "tools/TerrainGenerator.h"

namespace terrain_test {

using tools::Vector2;
using tools::Vector3;

Grid MakeGrid(int _CellsX, int _CellsZ, const std::function<float(int, int)>& _Height) {
  Grid grid;
  grid.m_Mesh = tools::TerrainGenerator::Generate(
      Vector2(static_cast<float>(_CellsX), static_cast<float>(_CellsZ)), 1.0f, grid.m_GridX);
  // Must be set before the loop, because VertexIndex reads it as the row stride.
  grid.m_GridZ = _CellsZ;
  for (int i = 0; i <= _CellsX; ++i) {
    for (int j = 0; j <= _CellsZ; ++j) {
      grid.m_Mesh.m_Vertices[static_cast<std::size_t>(VertexIndex(grid, i, j))].y = _Height(i, j);
    }
  }
  return grid;
}

// Vertices run along z first, with one more vertex than cells: if m_GridZ is 3, then (2, 1) gives
// 2 * 4 + 1 = 9.
int VertexIndex(const Grid& _Grid, int _I, int _J) { return _I * (_Grid.m_GridZ + 1) + _J; }

namespace {

// The sign tells which side of the line A to B holds P; zero means on it. Widening before
// subtracting limits rounding near edges.
double Cross(Vector2 _A, Vector2 _B, Vector2 _P) {
  return (double(_B.x) - _A.x) * (double(_P.y) - _A.y) - (double(_B.y) - _A.y) * (double(_P.x) - _A.x);
}

}  // namespace

int TrianglesOver(const tools::Mesh& _Mesh, Vector2 _P) {
  int count = 0;
  for (std::size_t t = 0; t < _Mesh.TriangleCount(); ++t) {
    const Vector3 a = _Mesh.Corner(t, 0), b = _Mesh.Corner(t, 1), c = _Mesh.Corner(t, 2);
    const double d1 = Cross({a.x, a.z}, {b.x, b.z}, _P);
    const double d2 = Cross({b.x, b.z}, {c.x, c.z}, _P);
    const double d3 = Cross({c.x, c.z}, {a.x, a.z}, _P);
    // Accepts either winding, so flipped triangles count too.
    if ((d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0)) ++count;
  }
  return count;
}

std::string FirstPointNotCoveredOnce(const tools::Mesh& _Mesh, const Grid& _Grid) {
  const Vector2 origin(-_Grid.m_GridX / 2.0f, -_Grid.m_GridZ / 2.0f);
  // Offsets of no simple ratio, so that no line through two grid vertices
  // (the sides of any triangle the mesh may have) passes through a sample.
  const Vector2 offsets[] = {
      {0.1415927f, 0.2718282f}, {0.6180340f, 0.1732051f}, {0.3183099f, 0.7071068f}, {0.7853982f, 0.5772157f}};
  for (int i = 0; i < _Grid.m_GridX; ++i) {
    for (int j = 0; j < _Grid.m_GridZ; ++j) {
      for (const Vector2& offset : offsets) {
        const Vector2 p = origin + Vector2(static_cast<float>(i), static_cast<float>(j)) + offset;
        const int count = TrianglesOver(_Mesh, p);
        if (count != 1) {
          std::ostringstream text;
          // p.y holds the z coordinate.
          text << "(" << p.x << ", " << p.y << ") lies under " << count << " triangles";
          return text.str();
        }
      }
    }
  }
  return {};
}

std::string TempPath(const std::string& _Name) {
  const std::filesystem::path dir = std::filesystem::path(STRADDLE_BINARY_DIR) / "test_tools_tmp";
  std::filesystem::create_directories(dir);
  return (dir / _Name).string();
}

std::string WritePng(const std::string& _Name, int _Width, int _Height, const std::vector<unsigned char>& _Rgba) {
  const std::string path = TempPath(_Name);
  // The last argument is the row stride in bytes, so _Rgba needs at least _Width * _Height * 4
  // bytes.
  if (stbi_write_png(path.c_str(), _Width, _Height, 4, _Rgba.data(), _Width * 4) == 0) {
    throw std::runtime_error("cannot write " + path);
  }
  return path;
}

}  // namespace terrain_test
