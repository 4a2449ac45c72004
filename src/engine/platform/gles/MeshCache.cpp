/*
 * Turns mesh names into GPU buffers: a name is looked up in the map, and on a miss its data is
 * generated or parsed from an OBJ asset, uploaded and stored. The map owns the meshes, so the
 * pointers it hands out last until Clear or the cache's end. Uploading and deleting both need the
 * GL context to be current.
 */
#include "engine/platform/gles/MeshCache.h"

#include <cstddef>
#include <fstream>
#include <sstream>

#include "engine/Assets.h"
#include "engine/Log.h"

namespace engine::gles {

GlMesh::~GlMesh() {
  if (indexBuffer) glDeleteBuffers(1, &indexBuffer);
  if (vertexBuffer) glDeleteBuffers(1, &vertexBuffer);
  if (vao) glDeleteVertexArrays(1, &vao);
}

void GlMesh::Upload(const MeshData& data) {
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glGenBuffers(1, &indexBuffer);
  // The vertex array records this binding, which is why Draw binds only the vertex array. It must
  // stay bound until the index buffer is attached.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  indexCount = static_cast<GLsizei>(data.indices.size());
  doubleSided = data.doubleSided;
  // Starting from a real vertex matters: from the default zeros, the box of a mesh lying far from
  // the origin would stretch to include the origin.
  if (!data.vertices.empty()) boundsMin = boundsMax = data.vertices.front().position;
  for (const MeshVertex& v : data.vertices) {
    boundsMin = glm::min(boundsMin, v.position);
    boundsMax = glm::max(boundsMax, v.position);
  }
}

void GlMesh::Draw() const {
  glBindVertexArray(vao);
  glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
}

const GlMesh* MeshCache::Get(const std::string& name, Assets* assets) {
  if (auto it = m_Meshes.find(name); it != m_Meshes.end()) return it->second.get();
  auto mesh = Build(name, assets);
  // Ids go only to meshes that were built, and Clear does not reset the counter, so no two meshes
  // of one cache share an id.
  if (mesh) mesh->id = m_NextId++;
  // A null result is stored as well, so later requests for that name return null without another
  // build. Rehashing moves the unique_ptr, not the mesh, so pointers given out earlier stay valid.
  return m_Meshes.emplace(name, std::move(mesh)).first->second.get();
}

std::unique_ptr<GlMesh> MeshCache::Build(const std::string& name, Assets* assets) const {
  std::optional<MeshData> data = BuildProceduralMesh(name);
  if (!data) {
    auto file = assets ? assets->Resolve(name, ".obj") : std::nullopt;
    std::ifstream in;
    if (file) in.open(*file, std::ios::binary);
    if (!in) {
      Log::Warning("renderer: no mesh named '" + name + "' (neither a built-in shape nor an .obj asset)");
      return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    data = ParseObj(text.str(), error);
    if (!data) {
      Log::Error(file->string() + ": " + error);
      return nullptr;
    }
  }
  auto mesh = std::make_unique<GlMesh>();
  mesh->Upload(*data);
  return mesh;
}

}  // namespace engine::gles
