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

// _CellsX by _CellsZ cells of side 1, centred on the origin, y from _Height(i, j).
Grid MakeGrid(int _CellsX, int _CellsZ, const std::function<float(int, int)>& _Height);
int VertexIndex(const Grid& _Grid, int _I, int _J);

// How many of the mesh's triangles contain _P in the x-z plane (edges excluded).
int TrianglesOver(const tools::Mesh& _Mesh, tools::Vector2 _P);

// Sample points off every grid line, four per cell; each must lie under
// exactly one triangle if the mesh covers the grid once. Returns the first
// point that does not, as text, or an empty string.
std::string FirstPointNotCoveredOnce(const tools::Mesh& _Mesh, const Grid& _Grid);

// Writes an RGBA PNG (rows top first, as in the file) under the test's temp dir.
std::string WritePng(const std::string& _Name, int _Width, int _Height, const std::vector<unsigned char>& _Rgba);
std::string TempPath(const std::string& _Name);

}  // namespace terrain_test
