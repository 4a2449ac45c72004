#pragma once
// MeshExport: writes a mesh as Wavefront OBJ or as glTF 2.0.
//
//   WriteObj(mesh, stream)    positions, UVs, normals, one face per triangle
//   WriteGltf(mesh, stream)   one .gltf file, its buffer embedded as base64
//   EncodeBase64(bytes)
//
// Both keep the mesh's winding: its triangles turn counter-clockwise around
// their normals, as both formats expect of a front face. Numbers are written
// as the shortest decimal that reads back to the same float.

#include <cstdint>
#include <ostream>
#include <span>
#include <string>

#include "tools/Mesh.h"

namespace tools {

void WriteObj(const Mesh& mesh, std::ostream& out);
void WriteGltf(const Mesh& mesh, std::ostream& out);
std::string EncodeBase64(std::span<const std::uint8_t> bytes);

}  // namespace tools
