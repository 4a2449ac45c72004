#pragma once
// Mesh: a triangle mesh as the tools build and export it.
//
//   m_Vertices, m_Triangles (three indices each), m_Uvs (one per vertex)
//   m_Normals, m_Tangents, m_Bounds     derived; Recalculate* rebuilds them
//   Clear()                             empties every array

#include <cstddef>
#include <string>
#include <vector>

#include "tools/Types.h"

namespace tools {

struct Bounds {
  Vector3 m_Center{0.0f};
  Vector3 m_Extents{0.0f};

  Vector3 Min() const { return m_Center - m_Extents; }
  Vector3 Max() const { return m_Center + m_Extents; }
};

struct Mesh {
  std::string m_Name;
  std::vector<Vector3> m_Vertices;
  std::vector<int> m_Triangles;
  std::vector<Vector2> m_Uvs;
  std::vector<Vector3> m_Normals;
  std::vector<Vector4> m_Tangents;
  Bounds m_Bounds;

  std::size_t TriangleCount() const { return m_Triangles.size() / 3; }
  Vector3 Corner(std::size_t triangle, int corner) const {
    return m_Vertices[static_cast<std::size_t>(m_Triangles[triangle * 3 + static_cast<std::size_t>(corner)])];
  }

  // Keeps the name, empties everything else.
  void Clear();
  // Area-weighted mean of the faces around each vertex; up for a vertex no triangle uses.
  void RecalculateNormals();
  void RecalculateBounds();
  // From the UV layout; needs normals. w is the handedness of the bitangent.
  void RecalculateTangents();
};

}  // namespace tools
