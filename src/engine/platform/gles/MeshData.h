#pragma once
// MeshData: triangle meshes on the CPU side, before they go to the GPU.
//
//   BuildProceduralMesh("box")   the built-in shapes, in Unity's sizes:
//     box      unit cube centred on the origin
//     tile     a tile's top: 1 × 1 across with rounded edges, 0.12 high
//              from y = 0 up, so it rests on a body whose top is its pivot
//     sphere   diameter 1
//     cylinder diameter 1, height 2 (y from -1 to 1), capped
//     capsule  diameter 1, height 2, hemispherical ends
//     ring     a flat annulus in the xz plane, radii 0.4 and 0.5, both sides
//     quad     1 × 1 in the xy plane facing -z, drawn from both sides
//   ParseObj(text)               a Wavefront OBJ (v, vt, vn, f; polygons fanned)
//
// Triangles wind so that cross(b - a, c - a) points out of the surface; in
// the engine's left-handed space that is clockwise on screen.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine::gles {

struct MeshVertex {
  Vector3 position{0.0f};
  Vector3 normal{0.0f, 1.0f, 0.0f};
  Vector2 uv{0.0f};
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  // Open surfaces (quads, rings, terrain) are seen from both sides.
  bool doubleSided = false;

  std::uint32_t Add(const MeshVertex& vertex);
  // Adds the triangle wound so that its face agrees with its vertex normals.
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
};

// nullopt for a name that is not a built-in shape.
std::optional<MeshData> BuildProceduralMesh(std::string_view name);
bool IsProceduralMesh(std::string_view name);

// nullopt and error set when the text has no usable triangles or a bad index.
std::optional<MeshData> ParseObj(std::string_view text, std::string& error);

}  // namespace engine::gles
