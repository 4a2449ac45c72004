/*
 * Rebuilds the derived data of a triangle mesh from its vertices, indices and UVs. Normals and
 * tangents follow one pattern: add a vector per face to its three corners, then normalise the sum
 * at each vertex. Tangents are made perpendicular to m_Normals, so after a change of geometry the
 * normals have to be rebuilt first. Every index must name an existing vertex.
 */
#include "tools/Mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tools {

namespace {

const Vector3 c_Up{0.0f, 1.0f, 0.0f};

// A zero, infinite or NaN length yields the fallback, so no division by it takes place.
Vector3 NormalizedOr(const Vector3& v, const Vector3& fallback) {
  const float length = glm::length(v);
  return length > 0.0f && std::isfinite(length) ? v / length : fallback;
}

}  // namespace

void Mesh::Clear() {
  m_Vertices.clear();
  m_Triangles.clear();
  m_Uvs.clear();
  m_Normals.clear();
  m_Tangents.clear();
  m_Bounds = {};
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> sums(m_Vertices.size(), Vector3(0.0f));
  for (std::size_t t = 0; t < TriangleCount(); ++t) {
    const int* corners = &m_Triangles[t * 3];
    const Vector3 a = m_Vertices[static_cast<std::size_t>(corners[0])];
    // Left unnormalised: its length is twice the triangle's area, which gives larger faces more
    // weight. Swapping two corners flips its direction.
    const Vector3 faceNormal = glm::cross(m_Vertices[static_cast<std::size_t>(corners[1])] - a,
                                          m_Vertices[static_cast<std::size_t>(corners[2])] - a);
    for (int c = 0; c < 3; ++c) sums[static_cast<std::size_t>(corners[c])] += faceNormal;
  }
  // A vertex that no triangle uses still needs a unit normal for exporters.
  m_Normals.resize(m_Vertices.size());
  for (std::size_t v = 0; v < sums.size(); ++v) m_Normals[v] = NormalizedOr(sums[v], c_Up);
}

void Mesh::RecalculateBounds() {
  if (m_Vertices.empty()) {
    m_Bounds = {};
    return;
  }
  // The limits start inverted, so the first vertex sets both. An empty mesh would leave them
  // inverted, hence the early return.
  Vector3 low(std::numeric_limits<float>::max());
  Vector3 high(std::numeric_limits<float>::lowest());
  for (const Vector3& v : m_Vertices) {
    low = glm::min(low, v);
    high = glm::max(high, v);
  }
  m_Bounds.m_Center = (low + high) * 0.5f;
  m_Bounds.m_Extents = (high - low) * 0.5f;
}

void Mesh::RecalculateTangents() {
  const std::size_t count = m_Vertices.size();
  std::vector<Vector3> tangents(count, Vector3(0.0f));
  std::vector<Vector3> bitangents(count, Vector3(0.0f));
  // Without one UV per vertex the loop is skipped, and the tangents fall back to the x axis made
  // perpendicular by nothing further, with w = 1.
  const bool hasUvs = m_Uvs.size() == count;
  for (std::size_t t = 0; hasUvs && t < TriangleCount(); ++t) {
    const auto i0 = static_cast<std::size_t>(m_Triangles[t * 3]);
    const auto i1 = static_cast<std::size_t>(m_Triangles[t * 3 + 1]);
    const auto i2 = static_cast<std::size_t>(m_Triangles[t * 3 + 2]);
    const Vector3 e1 = m_Vertices[i1] - m_Vertices[i0];
    const Vector3 e2 = m_Vertices[i2] - m_Vertices[i0];
    const Vector2 d1 = m_Uvs[i1] - m_Uvs[i0];
    const Vector2 d2 = m_Uvs[i2] - m_Uvs[i0];
    // Twice the signed area of the triangle in UV space; it is negative where the texture is
    // mirrored.
    const float det = d1.x * d2.y - d2.x * d1.y;
    if (det == 0.0f) continue;  // degenerate UV triangle: no direction to give
    const float r = 1.0f / det;
    const Vector3 tangent = (e1 * d2.y - e2 * d1.y) * r;
    const Vector3 bitangent = (e2 * d1.x - e1 * d2.x) * r;
    for (std::size_t i : {i0, i1, i2}) {
      tangents[i] += tangent;
      bitangents[i] += bitangent;
    }
  }
  m_Tangents.resize(count);
  for (std::size_t v = 0; v < count; ++v) {
    const Vector3 n = v < m_Normals.size() ? m_Normals[v] : c_Up;
    // Gram-Schmidt against the normal keeps the frame orthogonal.
    const Vector3 t = NormalizedOr(tangents[v] - n * glm::dot(n, tangents[v]), Vector3(1.0f, 0.0f, 0.0f));
    // Shaders can rebuild the bitangent as cross(n, t) * w. Mirrored UVs give -1, and a zero dot
    // product counts as +1.
    const float w = glm::dot(glm::cross(n, t), bitangents[v]) < 0.0f ? -1.0f : 1.0f;
    m_Tangents[v] = Vector4(t, w);
  }
}

}  // namespace tools
