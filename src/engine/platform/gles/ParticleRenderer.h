#pragma once
// ParticleRenderer: the particle systems of a frame as camera-facing quads,
// drawn over the scene with depth testing and no depth writes, one draw per
// system: additive ones add light, alpha ones blend over. A system with a
// stretch draws each particle as a streak along its velocity (speed lines).
// Fog thins them like the scene. Its lists keep their room from frame to
// frame, so a steady effect allocates nothing.

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/platform/gles/ShaderProgram.h"

namespace engine {
class Camera;
class ParticleSystem;
class World;
}  // namespace engine

namespace engine::gles {

class ParticleRenderer {
public:
  ParticleRenderer() = default;
  ~ParticleRenderer();
  ParticleRenderer(const ParticleRenderer&) = delete;
  ParticleRenderer& operator=(const ParticleRenderer&) = delete;

  bool Init(std::string& error);
  // The active systems with live particles, once a frame.
  void Collect(World& world);
  bool HasWork() const { return !m_Systems.empty(); }
  // Leaves blending on and depth writes off; the caller restores them.
  void Render(const Camera& camera, const Matrix4& viewProjection);
  int DrawCalls() const { return m_DrawCalls; }
  int QuadCount() const { return m_Quads; }
  void ResetCounts() { m_DrawCalls = m_Quads = 0; }

private:
  struct Vertex {
    Vector3 position;
    Vector2 corner;
    Color color;
  };
  struct Uniforms {
    GLint viewProjection, cameraPosition, fogColor, fog, additive;
  };

  void Build(const ParticleSystem& system, const Vector3& eye, const Vector3& right, const Vector3& up);
  void PushQuad(const Vector3& centre, const Vector3& across, const Vector3& along, const Color& color);
  void Flush();

  ShaderProgram m_Program;
  Uniforms m_U{};
  GLuint m_Vao = 0;
  GLuint m_Buffer = 0;
  GLsizeiptr m_BufferBytes = 0;
  std::vector<Vertex> m_Vertices;
  std::vector<const ParticleSystem*> m_Systems;
  int m_DrawCalls = 0;
  int m_Quads = 0;
};

}  // namespace engine::gles
