#include "TerrainTestSupport.h"

#include <filesystem>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "tools/TerrainGenerator.h"

namespace terrain_test {

using tools::Vector2;
using tools::Vector3;

Grid MakeGrid(int cellsX, int cellsZ, const std::function<float(int, int)>& height) {
  Grid grid;
  grid.m_Mesh = tools::TerrainGenerator::Generate(Vector2(static_cast<float>(cellsX), static_cast<float>(cellsZ)), 1.0f,
                                                  grid.m_GridX);
  grid.m_GridZ = cellsZ;
  for (int i = 0; i <= cellsX; ++i) {
    for (int j = 0; j <= cellsZ; ++j) {
      grid.m_Mesh.m_Vertices[static_cast<std::size_t>(VertexIndex(grid, i, j))].y = height(i, j);
    }
  }
  return grid;
}

int VertexIndex(const Grid& grid, int i, int j) { return i * (grid.m_GridZ + 1) + j; }

namespace {

double Cross(Vector2 a, Vector2 b, Vector2 p) {
  return (double(b.x) - a.x) * (double(p.y) - a.y) - (double(b.y) - a.y) * (double(p.x) - a.x);
}

}  // namespace

int TrianglesOver(const tools::Mesh& mesh, Vector2 p) {
  int count = 0;
  for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
    const Vector3 a = mesh.Corner(t, 0), b = mesh.Corner(t, 1), c = mesh.Corner(t, 2);
    const double d1 = Cross({a.x, a.z}, {b.x, b.z}, p);
    const double d2 = Cross({b.x, b.z}, {c.x, c.z}, p);
    const double d3 = Cross({c.x, c.z}, {a.x, a.z}, p);
    if ((d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0)) ++count;
  }
  return count;
}

std::string FirstPointNotCoveredOnce(const tools::Mesh& mesh, const Grid& grid) {
  const Vector2 origin(-grid.m_GridX / 2.0f, -grid.m_GridZ / 2.0f);
  // Offsets of no simple ratio, so that no line through two grid vertices
  // (the sides of any triangle the mesh may have) passes through a sample.
  const Vector2 offsets[] = {
      {0.1415927f, 0.2718282f}, {0.6180340f, 0.1732051f}, {0.3183099f, 0.7071068f}, {0.7853982f, 0.5772157f}};
  for (int i = 0; i < grid.m_GridX; ++i) {
    for (int j = 0; j < grid.m_GridZ; ++j) {
      for (const Vector2& offset : offsets) {
        const Vector2 p = origin + Vector2(static_cast<float>(i), static_cast<float>(j)) + offset;
        const int count = TrianglesOver(mesh, p);
        if (count != 1) {
          std::ostringstream text;
          text << "(" << p.x << ", " << p.y << ") lies under " << count << " triangles";
          return text.str();
        }
      }
    }
  }
  return {};
}

std::string TempPath(const std::string& name) {
  // One folder per process: ctest runs every case as its own process, and each
  // writes its fixtures at start-up, so a shared folder would let one process
  // truncate a picture another is reading.
  const std::filesystem::path dir =
      std::filesystem::path(STRADDLE_BINARY_DIR) / "test_tools_tmp" / std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

std::string WritePng(const std::string& name, int width, int height, const std::vector<unsigned char>& rgba) {
  const std::string path = TempPath(name);
  if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
    throw std::runtime_error("cannot write " + path);
  }
  return path;
}

}  // namespace terrain_test
