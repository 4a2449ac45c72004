#pragma once
// MeshCache: meshes on the GPU by the name a Renderer gives, built on first
// use and kept: the built-in shapes, else an OBJ asset ("terrain/mountains"
// is assets/terrain/mountains.obj). An unknown name logs once and draws nothing.

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/platform/gles/Gl.h"
#include "engine/platform/gles/MeshData.h"

namespace engine {
class Assets;
}

namespace engine::gles {

struct GlMesh {
  GLuint vao = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLsizei indexCount = 0;
  bool doubleSided = false;
  // In the order meshes were first asked for: what drawing orders sort by,
  // so that a run draws as the last one did (addresses differ from run to run).
  int id = 0;
  // Around every vertex, in the mesh's own space.
  Vector3 boundsMin{0.0f};
  Vector3 boundsMax{0.0f};

  GlMesh() = default;
  GlMesh(const GlMesh&) = delete;
  GlMesh& operator=(const GlMesh&) = delete;
  ~GlMesh();
  void Upload(const MeshData& data);
  void Draw() const;
};

class MeshCache {
public:
  // nullptr when the name is neither a built-in shape nor a loadable asset.
  const GlMesh* Get(const std::string& name, Assets* assets);
  void Clear() { m_Meshes.clear(); }

private:
  std::unique_ptr<GlMesh> Build(const std::string& name, Assets* assets) const;

  std::unordered_map<std::string, std::unique_ptr<GlMesh>> m_Meshes;
  int m_NextId = 0;
};

}  // namespace engine::gles
