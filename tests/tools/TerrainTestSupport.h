#pragma once
// Helpers shared by the terrain tests: grids with chosen heights, coverage of
// the x-z plane by a mesh's triangles, and PNG files written on the fly.

#include <functional>
#include <string>
#include <vector>

#include "tools/Mesh.h"
#include "tools/Types.h"

namespace terrain_test {

struct Grid {
  tools::Mesh m_Mesh;
  int m_GridX = 0;
  int m_GridZ = 0;
};

// cellsX by cellsZ cells of side 1, centred on the origin, y from height(i, j).
Grid MakeGrid(int cellsX, int cellsZ, const std::function<float(int, int)>& height);
int VertexIndex(const Grid& grid, int i, int j);

// How many of the mesh's triangles contain p in the x-z plane (edges excluded).
int TrianglesOver(const tools::Mesh& mesh, tools::Vector2 p);

// Sample points off every grid line, four per cell; each must lie under
// exactly one triangle if the mesh covers the grid once. Returns the first
// point that does not, as text, or an empty string.
std::string FirstPointNotCoveredOnce(const tools::Mesh& mesh, const Grid& grid);

// Writes an RGBA PNG (rows top first, as in the file) under the test's temp dir.
std::string WritePng(const std::string& name, int width, int height, const std::vector<unsigned char>& rgba);
std::string TempPath(const std::string& name);

}  // namespace terrain_test
