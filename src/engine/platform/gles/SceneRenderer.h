#pragma once
// SceneRenderer: the 3D part of a frame, seen from every active camera in
// depth order.
//
//   sky       the skybox material's gradient dome ("_TopColor", "_HorizonColor",
//             "_BottomColor", "_SunColor"), turned by "_Rotation" (degrees),
//             or the camera's clear colour
//   opaque    render queue below 2500, sorted by queue, mesh, then look
//   blended   2500 and above, by queue then back to front, depth writes off
//   particles every particle system's quads, last (ParticleRenderer)
//
// Per material: the shader name picks the shading ("Unlit", "Outline", any
// other is lit), and these properties are read:
//   color, emissionColor × intensity (with the _EMISSION keyword),
//   passedColor below world z = zPosition, alphaMax (caps the alpha),
//   rimPower (lit rim), and for outlines thickness, radius (circle: set,
//   or the _CIRCLE keyword) and scale (the square's size, for even borders).
// The first active light gives direction, colour and intensity; fog comes
// from RenderSettings.
//
// Neighbours in the drawing order that share a mesh and the values their
// materials upload (whichever Material objects hold them) are one instanced
// draw: a level's hundreds of tiles and coins take a few dozen calls.

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/platform/gles/MeshCache.h"
#include "engine/platform/gles/ParticleRenderer.h"
#include "engine/platform/gles/ShaderProgram.h"

namespace engine {
class Assets;
class Camera;
class Light;
class Material;
class World;
}  // namespace engine

namespace engine::gles {

class SceneRenderer {
public:
  bool Init(std::string& error);
  // Draws into the bound framebuffer of width × height pixels.
  void Render(World& world, Assets* assets, int width, int height);
  // What the last frame drew, for tests and benchmarks.
  int DrawCalls() const { return m_DrawCalls + m_Particles.DrawCalls(); }
  int ParticleQuads() const { return m_Particles.QuadCount(); }

private:
  // What a material uploads, compared by value to find draws that can merge.
  struct Look {
    int shading = 1;
    int hasPassed = 0;
    Color color;
    Vector3 emission{0.0f};
    Color passedColor;
    float zPosition = 0.0f;
    float alphaMax = 1.0f;
    float rimPower = 3.0f;
    Vector4 outline{0.0f};
    Vector2 outlineScale{1.0f};
  };
  static_assert(sizeof(Look) == 2 * sizeof(int) + 2 * sizeof(Color) + sizeof(Vector3) + 3 * sizeof(float) +
                                    sizeof(Vector4) + sizeof(Vector2),
                "looks compare byte for byte: no padding");
  struct DrawItem {
    const GlMesh* mesh = nullptr;
    Look look;
    Matrix4 model{1.0f};
    float distance = 0.0f;
    int queue = 0;
    bool blended = false;
    bool mirrored = false;  // a mirroring transform turns the winding around
  };
  // One instance's attributes, as the vertex shader reads them.
  struct Instance {
    float model[16];
    float normalMatrix[9];
  };
  struct SceneUniforms {
    GLint viewProjection, shading, color, emission, passedColor, zPosition, hasPassed, alphaMax, rimPower, rimStrength,
        outline, outlineScale, lightDirection, lightColor, ambient, cameraPosition, fogColor, fog;
  };
  struct SkyUniforms {
    GLint right, up, forward, rotation, top, horizon, bottom, sun;
  };

  void RenderCamera(const Camera& camera, const Light* light, bool first, float aspect);
  void Clear(const Camera& camera, bool first, float aspect);
  void DrawSky(const Camera& camera, const Material& sky, float aspect);
  void CollectCameras(World& world);
  void Collect(World& world, Assets* assets);
  void SortFor(const Vector3& cameraPosition);
  void SetFrameUniforms(const Camera& camera, const Light* light);
  static Look LookOf(const Material& material);
  static bool SameBatch(const DrawItem& a, const DrawItem& b);
  void ApplyLook(const Look& look);
  void UploadInstances();
  // Items [first, first + count) in one call.
  void DrawBatch(size_t first, size_t count);

  ShaderProgram m_Scene;
  ShaderProgram m_Sky;
  SceneUniforms m_U{};
  SkyUniforms m_SkyU{};
  GLuint m_SkyVao = 0;
  MeshCache m_Meshes;
  ParticleRenderer m_Particles;
  std::vector<DrawItem> m_Items;
  std::vector<Instance> m_Instances;  // m_Items' attributes in drawing order
  GLuint m_InstanceBuffer = 0;
  GLsizeiptr m_InstanceBytes = 0;
  std::vector<Camera*> m_Cameras;
  int m_DrawCalls = 0;
};

}  // namespace engine::gles
