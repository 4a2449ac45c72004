/*
 * Builds GPU meshes by name on first request and hands out the cached copy afterwards. Get looks
 * in the map, Build obtains vertex data from a built-in shape or OBJ text, and Upload moves it
 * into GL buffers that Draw later binds through one vertex array. Uploading, drawing and
 * destroying all need the GL context to be current.
 */
#include "engine/platform/gles/MeshCache.h"

#include <cstddef>
#include <fstream>
#include <sstream>

#include "engine/Assets.h"
#include "engine/Log.h"

namespace engine::gles {

// Zero names mean Upload never ran, so a mesh without buffers makes no GL calls here.
GlMesh::~GlMesh() {
  if (indexBuffer) glDeleteBuffers(1, &indexBuffer);
  if (vertexBuffer) glDeleteBuffers(1, &vertexBuffer);
  if (vao) glDeleteVertexArrays(1, &vao);
}

// Meant for a fresh mesh: it generates new GL names without deleting earlier ones.
void GlMesh::Upload(const MeshData& _Data) {
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_Data.vertices.size() * sizeof(MeshVertex)),
               _Data.vertices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  // Locations 0, 1 and 2 carry position, normal and uv; the vertex shader's inputs must use the
  // same numbers.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glGenBuffers(1, &indexBuffer);
  // The vertex array records this binding, so it must be made while vao is bound; Draw relies on
  // it and binds no index buffer itself.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_Data.indices.size() * sizeof(std::uint32_t)),
               _Data.indices.data(), GL_STATIC_DRAW);
  // Unbound so that a later index buffer binding elsewhere cannot replace the one recorded in this
  // mesh.
  glBindVertexArray(0);
  indexCount = static_cast<GLsizei>(_Data.indices.size());
  doubleSided = _Data.doubleSided;
}

void GlMesh::Draw() const {
  glBindVertexArray(vao);
  glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
}

const GlMesh* MeshCache::Get(const std::string& _Name, Assets* _Assets) {
  // A stored null counts as a hit, so a failed build is not repeated until Clear.
  if (auto it = m_Meshes.find(_Name); it != m_Meshes.end()) return it->second.get();
  auto mesh = Build(_Name, _Assets);
  // The map owns the mesh through a pointer, so the result stays valid when the map grows and ends
  // only with Clear or the cache.
  return m_Meshes.emplace(_Name, std::move(mesh)).first->second.get();
}

std::unique_ptr<GlMesh> MeshCache::Build(const std::string& _Name, Assets* _Assets) const {
  // Built-in names come first, so an asset with the same name is not reached.
  std::optional<MeshData> data = BuildProceduralMesh(_Name);
  if (!data) {
    auto file = _Assets ? _Assets->Resolve(_Name, ".obj") : std::nullopt;
    std::ifstream in;
    if (file) in.open(*file, std::ios::binary);
    if (!in) {
      Log::Warning("renderer: no mesh named '" + _Name + "' (neither a built-in shape nor an .obj asset)");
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
