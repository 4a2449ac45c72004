#pragma once
// SceneRenderer: the 3D part of a frame, seen from every active camera in
// depth order.
//
// A piece is a renderer's material slot, or one of an InstancedRenderer's
// poses. Pieces whose bounds lie outside the view are left out.
//
//   opaque    render queue below 2500, sorted by queue, mesh, then look
//   sky       the skybox material's gradient dome ("_TopColor", "_HorizonColor",
//             "_BottomColor", "_SunColor"), turned by "_Rotation" (degrees),
//             on the far plane where no opaque piece is (it is never shaded
//             under one); or the camera's clear colour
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
// Pieces that share a mesh and their material's shading (the shader, alpha
// cap, rim and outline values) are one instanced draw, whatever their
// colours: each instance carries its pose, colour, emission and passed look.
// Opaque pieces of a mesh are neighbours in their order; a blended one joins
// an earlier draw of its kind when it shares no pixel with what is drawn in
// between (Batcher), so the picture is the same. A level's hundreds of
// tiles, coins and props take about a call per mesh.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/platform/gles/Batcher.h"
#include "engine/platform/gles/MeshCache.h"
#include "engine/platform/gles/ParticleRenderer.h"
#include "engine/platform/gles/ShaderProgram.h"

namespace engine {
class Assets;
class Camera;
class InstancedRenderer;
class Light;
class Material;
class Renderer;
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
  // What a material sets, compared by value to order pieces of one mesh.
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
  // One instance's attributes, as the vertex shader reads them.
  struct Instance {
    float model[16];
    float normalMatrix[9];
    float color[4];
    float passedColor[4];
    float emission[4];  // rgb, then the passed boundary's z (lowest float without a passed colour)
  };
  struct DrawItem {
    const GlMesh* mesh = nullptr;
    Look look;
    Instance instance{};
    int queue = 0;
    bool blended = false;
    bool mirrored = false;  // a mirroring transform turns the winding around
  };
  // What the sort moves: small, pointing at its item; ties on everything
  // here are ordered by the item's look.
  struct SortKey {
    const GlMesh* mesh = nullptr;
    float distance = 0.0f;
    int queue = 0;
    std::uint32_t item = 0;
    bool blended = false;
    bool mirrored = false;
  };
  struct SceneUniforms {
    GLint viewProjection, shading, alphaMax, rimPower, rimStrength, outline, outlineScale, lightDirection, lightColor,
        ambient, cameraPosition, fogColor, fog, color, passedColor, emission;
  };
  // The scene program in its two builds (Shaders.h): one look as uniforms,
  // or colours per instance.
  struct SceneProgram {
    ShaderProgram program;
    SceneUniforms u{};
    bool Build(bool lookPerInstance, std::string& error);
  };
  struct SkyUniforms {
    GLint right, up, forward, rotation, top, horizon, bottom, sun;
  };

  void RenderCamera(const Camera& camera, const Light* light, bool first, float aspect);
  void Clear(const Camera& camera, bool first);
  void DrawSky(const Camera& camera, const Material& sky, float aspect);
  void CollectCameras(World& world);
  void Collect(World& world, Assets* assets);
  void CollectPoses(const InstancedRenderer& renderer, const GlMesh& mesh, const Matrix4& world);
  static const Material& MaterialIn(const Renderer& renderer, int slot);
  void AddItem(const GlMesh& mesh, const Matrix4& model, const Material& material, const Look& look);
  // The keys of the pieces in view, in drawing order.
  void SortFor(const Vector3& cameraPosition, const Matrix4& viewProjection);
  // The piece's box lies wholly beyond a side of the view (near and far
  // included), so it would draw no pixel.
  static bool OutOfView(const DrawItem& item, const Matrix4& viewProjection);
  void SetFrameUniforms(const SceneUniforms& u, const Camera& camera, const Light* light);
  static Look LookOf(const Material& material);
  static void FillInstance(Instance& instance, const Look& look);
  static bool SameColours(const Instance& a, const Instance& b);
  // Whether two looks set the same uniforms (all but the per-instance colours).
  static bool SameShading(const Look& a, const Look& b);
  static void ApplyShading(const SceneUniforms& u, const Look& look);
  void UploadInstances();
  // The calls of this camera's drawing order (m_Calls, m_Order).
  void Batch(const Matrix4& viewProjection);
  // The pixels a piece may cover, or everywhere when it reaches behind the camera.
  Rect ScreenBounds(const DrawItem& item, const Matrix4& viewProjection) const;
  static bool SameCall(const DrawItem& a, const DrawItem& b);
  void DrawCall(size_t call);

  SceneProgram m_Scene;           // one look a call
  SceneProgram m_SceneInstanced;  // colours per instance
  const SceneProgram* m_InUse = nullptr;
  ShaderProgram m_Sky;
  SkyUniforms m_SkyU{};
  GLuint m_SkyVao = 0;
  MeshCache m_Meshes;
  ParticleRenderer m_Particles;
  std::vector<DrawItem> m_Items;
  std::vector<Look> m_SlotLooks;  // an instanced renderer's, while its poses are collected
  std::vector<SortKey> m_Keys;    // sorted
  struct Call {
    std::uint32_t first = 0;  // into m_Order
    std::uint32_t count = 0;
    bool oneLook = true;  // every instance in the colours of the first
  };
  Batcher m_Batcher;
  std::vector<Call> m_Calls;
  std::vector<std::uint32_t> m_CallItem;  // per call: the item its first draw is
  std::vector<std::uint32_t> m_Order;     // items in drawing order, call by call
  std::vector<Instance> m_Instances;      // their attributes, in the same order
  int m_Width = 0;
  int m_Height = 0;
  GLuint m_InstanceBuffer = 0;
  GLsizeiptr m_InstanceBytes = 0;
  std::vector<Camera*> m_Cameras;
  int m_DrawCalls = 0;
};

}  // namespace engine::gles
