/*
 * Draws particle systems as quads rebuilt on the CPU each frame. Collect gathers the systems to
 * draw, then Render sets the shared state once and, for each system, picks the blending, fills the
 * vertex list and flushes it as one draw. Init must have succeeded first. The collected pointers
 * are not owned, so Render has to run while those systems still exist.
 */
#include "engine/platform/gles/ParticleRenderer.h"

#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "engine/Camera.h"
#include "engine/ParticleSystem.h"
#include "engine/RenderSettings.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/platform/gles/Shaders.h"

namespace engine::gles {
namespace {

// Below this speed a direction taken from the velocity would be unstable or divide by zero, so the
// particle is drawn as a plain quad.
constexpr float c_MinStreakSpeed = 1e-3f;

}  // namespace

ParticleRenderer::~ParticleRenderer() {
  if (m_Buffer) glDeleteBuffers(1, &m_Buffer);
  if (m_Vao) glDeleteVertexArrays(1, &m_Vao);
}

bool ParticleRenderer::Init(std::string& error) {
  if (!m_Program.Build(shaders::c_ParticleVertex, shaders::c_ParticleFragment, error)) return false;
  const ShaderProgram& p = m_Program;
  // Filled by position, so this order must match the fields of Uniforms.
  m_U = {p.Uniform("u_ViewProjection"), p.Uniform("u_CameraPosition"), p.Uniform("u_FogColor"), p.Uniform("u_Fog"),
         p.Uniform("u_Additive")};
  glGenVertexArrays(1, &m_Vao);
  glBindVertexArray(m_Vao);
  glGenBuffers(1, &m_Buffer);
  glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, corner)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
  return true;
}

void ParticleRenderer::Collect(World& world) {
  m_Systems.clear();
  world.ForEachObjectOfType<ParticleSystem>([this](const ParticleSystem& system) {
    if (system.IsEnabled() && system.ParticleCount() > 0) m_Systems.push_back(&system);
  });
}

void ParticleRenderer::Render(const Camera& camera, const Matrix4& viewProjection) {
  if (m_Systems.empty()) return;
  const Transform& eye = camera.GetTransform();
  const Vector3 position = eye.Position();
  const Vector3 right = eye.Rotation() * Vector3(1, 0, 0);
  const Vector3 up = eye.Rotation() * Vector3(0, 1, 0);
  m_Program.Use();
  glUniformMatrix4fv(m_U.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(m_U.cameraPosition, 1, glm::value_ptr(position));
  const Color& fog = RenderSettings::FogColor();
  glUniform3f(m_U.fogColor, fog.r, fog.g, fog.b);
  glUniform3f(m_U.fog, RenderSettings::FogStart(), RenderSettings::FogEnd(),
              RenderSettings::FogEnabled() ? 1.0f : 0.0f);
  glEnable(GL_DEPTH_TEST);
  // Particles are still hidden by the scene in front of them, but do not hide one another,
  // whatever order they are drawn in.
  glDepthMask(GL_FALSE);
  // A streak's quad can wind either way depending on its direction and the eye, so culling would
  // drop some.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBindVertexArray(m_Vao);
  // The array buffer binding is not part of the vertex array's state, and StreamTriangles writes
  // to whichever buffer is bound.
  glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
  for (const ParticleSystem* system : m_Systems) {
    const bool additive = system->Blend() == ParticleBlend::ADDITIVE;
    glUniform1i(m_U.additive, additive ? 1 : 0);
    // Additive blending leaves the framebuffer's alpha as it was. The other mode accumulates
    // coverage: a source alpha of 0.5 over 0.5 gives 0.75.
    if (additive)
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Build(*system, position, right, up);
    // Each system is flushed before the next one changes the blend state, which would otherwise
    // apply to this one's quads too.
    Flush();
  }
  glBindVertexArray(0);
}

void ParticleRenderer::Build(const ParticleSystem& system, const Vector3& eye, const Vector3& right,
                             const Vector3& up) {
  const float stretch = system.Stretch();
  for (const Particle& p : system.Particles()) {
    const Vector3 centre = system.WorldPosition(p);
    const float half = 0.5f * system.SizeOf(p);
    const Color color = system.ColorOf(p);
    const Vector3 velocity = system.WorldVelocity(p);
    const float speed = glm::length(velocity);
    if (stretch <= 0.0f || speed < c_MinStreakSpeed) {
      PushQuad(centre, right * half, up * half, color);
      continue;
    }
    // A streak: long along the velocity, as wide as the particle across it,
    // turned about its axis to face the camera.
    const Vector3 along = velocity / speed;
    // Perpendicular to both the motion and the line to the eye, which turns the streak's broad
    // side to the camera.
    Vector3 across = glm::cross(along, eye - centre);
    const float acrossLength = glm::length(across);
    // A particle moving straight at or away from the eye leaves no such direction, so the camera's
    // right stands in.
    across = acrossLength > 1e-6f ? across / acrossLength : right;
    // Size 0.2, speed 10 and stretch 0.05 give a half length of 0.1 + 0.25 = 0.35: a streak 0.7
    // long and 0.2 wide, centred on the particle.
    PushQuad(centre, across * half, along * (half + 0.5f * speed * stretch), color);
  }
}

void ParticleRenderer::PushQuad(const Vector3& centre, const Vector3& across, const Vector3& along,
                                const Color& color) {
  const Vertex a{centre - across - along, {-1, -1}, color};
  const Vertex b{centre + across - along, {1, -1}, color};
  const Vertex c{centre + across + along, {1, 1}, color};
  const Vertex d{centre - across + along, {-1, 1}, color};
  // Two triangles sharing the diagonal from a to c, written out as six vertices because the draw
  // uses no index buffer.
  m_Vertices.insert(m_Vertices.end(), {a, b, c, a, c, d});
  ++m_Quads;
}

void ParticleRenderer::Flush() {
  if (m_Vertices.empty()) return;
  StreamTriangles(m_BufferBytes, m_Vertices.data(), static_cast<GLsizeiptr>(m_Vertices.size() * sizeof(Vertex)),
                  static_cast<GLsizei>(m_Vertices.size()));
  // Emptied after the draw, or the next system would draw these quads again.
  m_Vertices.clear();
  ++m_DrawCalls;
}

}  // namespace engine::gles
