/*
 * Draws a world's meshes, sky and particles into the bound framebuffer, one camera after another.
 * A frame first flattens the renderers into m_Items, one entry per material slot and pose, and the
 * cameras share that list. Each camera then sorts keys to the items, drops those out of view,
 * groups the rest into instanced calls and uploads their attributes before it draws. m_Keys,
 * m_CallItem and m_Order refer to items by index, so m_Items must stay unchanged from Collect to
 * the last camera's draws. Init has to succeed before Render, and both need a current GL context.
 */
#include "engine/platform/gles/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <limits>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/InstancedRenderer.h"
#include "engine/Light.h"
#include "engine/Render.h"
#include "engine/RenderSettings.h"
#include "engine/World.h"
#include "engine/platform/gles/Shaders.h"

namespace engine::gles {
namespace {

constexpr int c_TransparentQueue = 2500;
constexpr float c_RimStrength = 0.2f;
// Seeds the running minimum and maximum in ScreenBounds, so that the first corner replaces both.
constexpr float c_Huge = 1e30f;
constexpr float c_NearW = 1e-5f;        // clip w nearer than this counts as the camera's plane
constexpr float c_BoundsMargin = 2.0f;  // pixels, against rounding in the projection
constexpr float c_CullMargin = 1e-3f;   // of a clip value, and absolute: what culling leaves to rounding

// Property names as strings once, so per-draw lookups build none.
const std::string c_Color = "_Color";
const std::string c_Emission = "_EmissionColor";
const std::string c_EmissionKeyword = "_EMISSION";
const std::string c_Intensity = "_Intensity";
const std::string c_PassedColor = "_PassedColor";
const std::string c_ZPosition = "_ZPosition";
const std::string c_AlphaMax = "_AlphaMax";
const std::string c_RimPower = "_RimPower";
const std::string c_Thickness = "_Thickness";
const std::string c_Soft = "_Soft";  // 1: a glow fading from its centre; 2: a beam fading to its sides and top
const std::string c_Radius = "_Radius";
const std::string c_CircleKeyword = "_CIRCLE";
const std::string c_Scale = "_Scale";
const std::string c_Rotation = "_Rotation";
const std::string c_Top = "_TopColor";
const std::string c_Horizon = "_HorizonColor";
const std::string c_Bottom = "_BottomColor";
const std::string c_Sun = "_SunColor";

const Material& DefaultMaterial() {
  static const Material s_Default;
  return s_Default;
}

// The numbers go to u_Shading as they are, so they have to agree with the branches in the scene
// shader.
int ShadingOf(const Material& material) {
  const std::string& shader = material.Shader();
  if (shader == "Unlit") return 0;
  if (shader == "Outline") return 2;
  return 1;
}

void SetColor3(GLint location, const Color& c, float scale = 1.0f) {
  glUniform3f(location, c.r * scale, c.g * scale, c.b * scale);
}

// The usual case, one enabled light, without walking every component.
const Light* FirstActiveLight(World& world) {
  const Light* first = world.FindObjectOfType<Light>();
  if (!first || first->IsEnabled()) return first;
  // The quick find hit a disabled light. The walk below cannot stop early, so the test on first
  // keeps the earliest match; with no active light the result is null, which SetFrameUniforms
  // accepts.
  first = nullptr;
  world.ForEachObjectOfType<Light>([&](const Light& light) {
    if (!first && light.IsActiveAndEnabled()) first = &light;
  });
  return first;
}

}  // namespace

bool SceneRenderer::SceneProgram::Build(bool lookPerInstance, std::string& error) {
  // Both stages get the define together, so they agree on where the colours come from. The sources
  // are kept in named strings because program.Build takes raw pointers into them.
  const std::string vertex = lookPerInstance ? shaders::WithDefine(shaders::c_SceneVertex, "LOOK_PER_INSTANCE")
                                             : std::string(shaders::c_SceneVertex);
  const std::string fragment = lookPerInstance ? shaders::WithDefine(shaders::c_SceneFragment, "LOOK_PER_INSTANCE")
                                               : std::string(shaders::c_SceneFragment);
  if (!program.Build(vertex.c_str(), fragment.c_str(), error)) return false;
  const ShaderProgram& s = program;
  // Filled by position: the names must follow the field order of SceneUniforms. All fields are
  // GLint, so the compiler would not notice two that are swapped.
  u = {s.Uniform("u_ViewProjection"),
       s.Uniform("u_Shading"),
       s.Uniform("u_AlphaMax"),
       s.Uniform("u_RimPower"),
       s.Uniform("u_RimStrength"),
       s.Uniform("u_Outline"),
       s.Uniform("u_OutlineScale"),
       s.Uniform("u_LightDirection"),
       s.Uniform("u_LightColor"),
       s.Uniform("u_Ambient"),
       s.Uniform("u_CameraPosition"),
       s.Uniform("u_FogColor"),
       s.Uniform("u_Fog"),
       s.Uniform("u_Color"),
       s.Uniform("u_PassedColor"),
       s.Uniform("u_Emission")};
  return true;
}

// Stops at the first program that fails and returns false; the vertex array and instance buffer
// are created only after everything has built.
bool SceneRenderer::Init(std::string& error) {
  if (!m_Scene.Build(false, error) || !m_SceneInstanced.Build(true, error)) return false;
  if (!m_Sky.Build(shaders::c_SkyVertex, shaders::c_SkyFragment, error)) return false;
  if (!m_Particles.Init(error)) return false;
  const ShaderProgram& k = m_Sky;
  m_SkyU = {k.Uniform("u_Right"), k.Uniform("u_Up"),      k.Uniform("u_Forward"), k.Uniform("u_Rotation"),
            k.Uniform("u_Top"),   k.Uniform("u_Horizon"), k.Uniform("u_Bottom"),  k.Uniform("u_Sun")};
  // The sky's corners come from gl_VertexID; GLES still wants a bound array.
  glGenVertexArrays(1, &m_SkyVao);
  glGenBuffers(1, &m_InstanceBuffer);
  return true;
}

void SceneRenderer::Render(World& world, Assets* assets, int width, int height) {
  m_DrawCalls = 0;
  m_Particles.ResetCounts();
  m_Width = width;
  m_Height = height;
  glViewport(0, 0, width, height);
  CollectCameras(world);
  // With no active camera the target is still cleared to black, so it does not keep an earlier
  // picture.
  if (m_Cameras.empty()) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  Collect(world, assets);
  m_Particles.Collect(world);
  const Light* light = FirstActiveLight(world);
  // A target of zero height gets aspect 1 rather than a division by zero.
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  // Only the first camera, the one of lowest depth, clears the colour and may draw the sky; later
  // ones draw over its picture.
  for (size_t i = 0; i < m_Cameras.size(); ++i) RenderCamera(*m_Cameras[i], light, i == 0, aspect);
}

// By depth, ties in creation order. An insertion sort: a camera or two, and
// std::stable_sort would allocate every frame.
void SceneRenderer::CollectCameras(World& world) {
  m_Cameras.clear();
  world.ForEachObjectOfType<Camera>([this](Camera& camera) {
    if (camera.IsActiveAndEnabled()) m_Cameras.push_back(&camera);
  });
  for (size_t i = 1; i < m_Cameras.size(); ++i)
    for (size_t j = i; j > 0 && m_Cameras[j]->Depth() < m_Cameras[j - 1]->Depth(); --j)
      std::swap(m_Cameras[j], m_Cameras[j - 1]);
}

void SceneRenderer::Collect(World& world, Assets* assets) {
  m_Items.clear();
  for (Renderer* renderer : Renderer::EnabledIn(world)) {
    if (!renderer->IsActiveAndEnabled() || !renderer->IsVisible()) continue;
    // Items hold this pointer until the frame is drawn, so a mesh fetched here must stay at its
    // address while later ones are fetched.
    const GlMesh* mesh = m_Meshes.Get(renderer->Mesh(), assets);
    if (!mesh) continue;
    const Matrix4 model = renderer->GetTransform().LocalToWorldMatrix();
    if (const auto* many = renderer->As<InstancedRenderer>()) {
      CollectPoses(*many, *mesh, model);
      continue;
    }
    // A renderer without materials still gives one piece, in the default material. Every slot
    // draws the whole mesh again, not a part of it.
    const int slots = std::max(renderer->MaterialCount(), 1);
    for (int i = 0; i < slots; ++i) AddItem(*mesh, model, MaterialIn(*renderer, i), LookOf(MaterialIn(*renderer, i)));
  }
}

// Each slot's look once for all the poses: the list may hold thousands.
void SceneRenderer::CollectPoses(const InstancedRenderer& renderer, const GlMesh& mesh, const Matrix4& world) {
  const int slots = std::max(renderer.MaterialCount(), 1);
  // Reused from renderer to renderer to keep its storage. With 1000 poses and 2 slots, 2000 items
  // are added but LookOf runs only twice.
  m_SlotLooks.clear();
  for (int i = 0; i < slots; ++i) m_SlotLooks.push_back(LookOf(MaterialIn(renderer, i)));
  for (const InstancedRenderer::Pose& pose : renderer.Poses()) {
    // Matrices act on a vertex from right to left: the last offset first, then the earlier ones,
    // then the pose, then the renderer's own transform.
    Matrix4 model = world * pose.Matrix();
    for (const Matrix4& offset : renderer.OffsetMatrices()) model = model * offset;
    for (int i = 0; i < slots; ++i) AddItem(mesh, model, MaterialIn(renderer, i), m_SlotLooks[static_cast<size_t>(i)]);
  }
}

const Material& SceneRenderer::MaterialIn(const Renderer& renderer, int slot) {
  const Material* material = renderer.DrawnMaterial(slot);
  return material ? *material : DefaultMaterial();
}

void SceneRenderer::AddItem(const GlMesh& mesh, const Matrix4& model, const Material& material, const Look& look) {
  DrawItem& item = m_Items.emplace_back();
  item.mesh = &mesh;
  item.look = look;
  std::memcpy(item.instance.model, glm::value_ptr(model), sizeof(item.instance.model));
  // The inverse transpose keeps normals perpendicular to their surface under uneven scale: a scale
  // of (2, 1, 1) multiplies a normal's x by 0.5, not by 2.
  const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(model));
  std::memcpy(item.instance.normalMatrix, glm::value_ptr(normalMatrix), sizeof(item.instance.normalMatrix));
  FillInstance(item.instance, look);
  item.queue = material.RenderQueue();
  // The queue alone decides, not the alpha or the shader. Since 2500 itself counts as blended,
  // sorting by queue puts every opaque piece before every blended one, which the two passes in
  // RenderCamera rely on.
  item.blended = item.queue >= c_TransparentQueue;
  // An odd number of negative axes gives a negative determinant: scale (-1, 1, 1) is mirrored,
  // while (-1, -1, 1) is a half turn and is not.
  item.mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
}

void SceneRenderer::SortFor(const Vector3& cameraPosition, const Matrix4& viewProjection) {
  m_Keys.clear();
  // Takes the capacity of m_Items, not its size, so this vector reallocates only when that one has
  // grown, not on each small rise in the count.
  m_Keys.reserve(m_Items.capacity());
  for (size_t i = 0; i < m_Items.size(); ++i) {
    const DrawItem& item = m_Items[i];
    // Matrices are stored column by column, so elements 12 to 14 are the translation. Distance is
    // measured to the piece's origin, not to its nearest point.
    const float* m = item.instance.model;
    m_Keys.push_back({item.mesh, glm::length(Vector3(m[12], m[13], m[14]) - cameraPosition), item.queue,
                      static_cast<std::uint32_t>(i), item.blended, item.mirrored});
  }
  std::sort(m_Keys.begin(), m_Keys.end(), [this](const SortKey& a, const SortKey& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    // Equal queues mean equal blended flags, so looking at a is enough. Farther pieces come first,
    // so that nearer ones blend over them.
    if (a.blended) return a.distance > b.distance;
    // Opaque pieces are ordered to bring equal meshes, then equal winding, then equal looks side
    // by side, because Batch can only join opaque pieces that are neighbours.
    if (a.mesh != b.mesh) return a.mesh->id < b.mesh->id;
    if (a.mirrored != b.mirrored) return b.mirrored;
    // Look has no padding (see its static_assert), so its bytes are its value.
    const Look& x = m_Items[a.item].look;
    const Look& y = m_Items[b.item].look;
    return std::memcmp(&x, &y, sizeof(Look)) < 0;  // NOLINT(bugprone-suspicious-memory-comparison)
  });
  // Left out after sorting, so that what is drawn keeps the order it has
  // among everything: pieces that tie in the sort (one mesh, one look) and
  // meet at equal depth show the same one whatever else is in view.
  std::erase_if(m_Keys, [&](const SortKey& key) { return OutOfView(m_Items[key.item], viewProjection); });
}

void SceneRenderer::RenderCamera(const Camera& camera, const Light* light, bool first, float aspect) {
  Clear(camera, first);
  const Matrix4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
  // These three steps depend on each other: Batch reads m_Keys, and UploadInstances reads the
  // m_Order that Batch writes. All of them are redone for each camera, since order and visibility
  // change with the view.
  SortFor(camera.GetTransform().Position(), viewProjection);
  Batch(viewProjection);
  UploadInstances();
  for (const SceneProgram* p : {&m_Scene, &m_SceneInstanced}) {
    p->program.Use();
    SetFrameUniforms(p->u, camera, light);
  }
  // The loop above left the instanced program bound. Recording that lets DrawCall skip a needless
  // switch.
  m_InUse = &m_SceneInstanced;
  glEnable(GL_DEPTH_TEST);
  // Less-or-equal, not less: the sky lies on the far plane, at the same depth the buffer was
  // cleared to, and would otherwise fail the test everywhere.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  size_t call = 0;
  // Calls keep the key order of their first pieces and never mix opaque with blended, so the first
  // blended call ends the opaque pass. The counter carries on into the blended pass below.
  for (; call < m_Calls.size() && !m_Items[m_CallItem[call]].blended; ++call) DrawCall(call);
  if (first && camera.ClearsToSky() && RenderSettings::Skybox()) {
    DrawSky(camera, *RenderSettings::Skybox(), aspect);
    // DrawSky bound its own program, so the next DrawCall has to bind a scene program again.
    m_InUse = nullptr;
  }
  if (call < m_Calls.size()) {
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's coverage is kept: a source alpha of 0.5 over
    // 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended pieces are still tested against the opaque depth but leave none of their own, so
    // they do not cut holes in one another.
    glDepthMask(GL_FALSE);
    for (; call < m_Calls.size(); ++call) DrawCall(call);
  }
  if (m_Particles.HasWork()) m_Particles.Render(camera, camera.ProjectionMatrix() * camera.ViewMatrix());
  // glClear obeys the depth mask: left off, the next camera's or frame's Clear would not reset the
  // depth buffer.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  // Unbound so that a later index buffer binding does not land in the last mesh's vertex array.
  glBindVertexArray(0);
}

void SceneRenderer::Batch(const Matrix4& viewProjection) {
  // As many calls and draws as pieces at most: room that grows when the pieces' does.
  const size_t room = m_Items.capacity();
  m_Batcher.Clear();
  m_Batcher.Reserve(room);
  m_CallItem.clear();
  m_CallItem.reserve(room);
  m_Calls.reserve(room);
  m_Order.reserve(room);
  m_Instances.reserve(room);
  for (const SortKey& key : m_Keys) {
    const DrawItem& item = m_Items[key.item];
    // Opaque pieces keep their sorted order: each one bounds the ones after it.
    const Rect bounds = item.blended ? ScreenBounds(item, viewProjection) : Batcher::Everywhere();
    // The batcher numbers calls in the order they open, the same as m_CallItem. An index equal to
    // that vector's size means a new call, and this piece becomes its representative, the one
    // SameCall compares later pieces with.
    const size_t call = m_Batcher.Add(bounds, [&](size_t c) { return SameCall(m_Items[m_CallItem[c]], item); });
    if (call == m_CallItem.size()) m_CallItem.push_back(key.item);
  }
  m_Calls.resize(m_Batcher.CallCount());
  m_Order.clear();
  // Lays the calls out as consecutive runs. If keys A, B, C give the calls {A, C} and {B}, m_Order
  // becomes A, C, B, with first 0 and count 2, then first 2 and count 1.
  for (size_t c = 0; c < m_Calls.size(); ++c) {
    Call& call = m_Calls[c];
    call.first = static_cast<std::uint32_t>(m_Order.size());
    call.oneLook = true;
    const Instance& look = m_Items[m_CallItem[c]].instance;
    m_Batcher.Draws(c, [&](size_t draw) {
      // Exactly one Add was made per key, so the batcher's draw number is also an index into
      // m_Keys.
      const std::uint32_t item = m_Keys[draw].item;
      m_Order.push_back(item);
      call.oneLook = call.oneLook && SameColours(m_Items[item].instance, look);
    });
    call.count = static_cast<std::uint32_t>(m_Order.size()) - call.first;
  }
}

bool SceneRenderer::OutOfView(const DrawItem& item, const Matrix4& viewProjection) {
  Matrix4 model;
  std::memcpy(glm::value_ptr(model), item.instance.model, sizeof(item.instance.model));
  const Matrix4 toClip = viewProjection * model;
  const Vector3 centre = (item.mesh->boundsMin + item.mesh->boundsMax) * 0.5f;
  const Vector3 extent = (item.mesh->boundsMax - item.mesh->boundsMin) * 0.5f;
  // glm indexes the column first, so a row has to be gathered from all four. Its dot product with
  // a model-space point is one clip coordinate, which lets the box be tested without transforming
  // its corners.
  const auto row = [&toClip](int i) { return Vector4(toClip[0][i], toClip[1][i], toClip[2][i], toClip[3][i]); };
  const Vector4 x = row(0), y = row(1), z = row(2), w = row(3);
  // Inside is w ± x, w ± y and w ± z all at least zero; over a box each is
  // largest at its centre's value plus its reach along the half extents.
  for (const Vector4& side : {w + x, w - x, w + y, w - y, w + z, w - z}) {
    const float at = side.x * centre.x + side.y * centre.y + side.z * centre.z + side.w;
    const float reach = std::fabs(side.x) * extent.x + std::fabs(side.y) * extent.y + std::fabs(side.z) * extent.z;
    // Clear of the side by more than rounding could close.
    if (at + reach < -(c_CullMargin * (std::fabs(at) + reach) + c_CullMargin)) return true;
  }
  return false;
}

Rect SceneRenderer::ScreenBounds(const DrawItem& item, const Matrix4& viewProjection) const {
  Matrix4 model;
  std::memcpy(glm::value_ptr(model), item.instance.model, sizeof(item.instance.model));
  const Matrix4 toClip = viewProjection * model;
  const Vector3& lo = item.mesh->boundsMin;
  const Vector3& hi = item.mesh->boundsMax;
  Vector2 min(c_Huge), max(-c_Huge);
  for (int corner = 0; corner < 8; ++corner) {
    // Each bit of the counter picks the low or high end of one axis: corner 5 is hi.x, lo.y, hi.z.
    const Vector4 clip =
        toClip * Vector4((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z, 1.0f);
    // Reaching the camera's plane, the picture of the box is unbounded.
    if (!(clip.w > c_NearW)) return Batcher::Everywhere();
    const Vector2 ndc = Vector2(clip.x, clip.y) / clip.w;
    min = glm::min(min, ndc);
    max = glm::max(max, ndc);
  }
  const Vector2 size(static_cast<float>(m_Width), static_cast<float>(m_Height));
  const Vector2 margin(c_BoundsMargin);
  // Maps -1..1 to pixels and widens the result by the margin: x from -0.5 to 0.5 on a width of 800
  // gives 200 to 600, then 198 to 602.
  return {(min * 0.5f + 0.5f) * size - margin, (max * 0.5f + 0.5f) * size + margin};
}

bool SceneRenderer::SameCall(const DrawItem& a, const DrawItem& b) {
  return a.mesh == b.mesh && a.blended == b.blended && a.mirrored == b.mirrored && SameShading(a.look, b.look);
}

void SceneRenderer::Clear(const Camera& camera, bool first) {
  if (!first) {
    // Keeps the colours of the cameras before, but drops their depth so that their pieces cannot
    // hide this camera's.
    glClear(GL_DEPTH_BUFFER_BIT);
    return;
  }
  const Color& c = camera.ClearColor();
  glClearColor(c.r, c.g, c.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SceneRenderer::DrawSky(const Camera& camera, const Material& sky, float aspect) {
  const Quaternion rotation = camera.GetTransform().Rotation();
  // Half the view's height at distance 1. A field of view of 60 degrees gives tan 30° = 0.577, and
  // an aspect of 16:9 makes the half width 1.026, so forward plus or minus right and up reach the
  // corners of the view.
  const float halfHeight = std::tan(camera.FieldOfView() * 0.5f * Mathf::Deg2Rad);
  const Vector3 right = rotation * Vector3(halfHeight * aspect, 0, 0);
  const Vector3 up = rotation * Vector3(0, halfHeight, 0);
  const Vector3 forward = rotation * Vector3(0, 0, 1);
  m_Sky.Use();
  glUniform3fv(m_SkyU.right, 1, glm::value_ptr(right));
  glUniform3fv(m_SkyU.up, 1, glm::value_ptr(up));
  glUniform3fv(m_SkyU.forward, 1, glm::value_ptr(forward));
  glUniform1f(m_SkyU.rotation, sky.GetFloat(c_Rotation) * Mathf::Deg2Rad);
  SetColor3(m_SkyU.top, sky.GetColor(c_Top, Color(0.33f, 0.56f, 0.92f)));
  SetColor3(m_SkyU.horizon, sky.GetColor(c_Horizon, Color(0.80f, 0.89f, 0.98f)));
  SetColor3(m_SkyU.bottom, sky.GetColor(c_Bottom, Color(0.50f, 0.58f, 0.68f)));
  SetColor3(m_SkyU.sun, sky.GetColor(c_Sun, Color(1.0f, 0.95f, 0.8f)), 0.6f);
  // On the far plane and depth-tested: it fills only where nothing opaque
  // was drawn. Its one triangle is seen whichever way it winds.
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glBindVertexArray(m_SkyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

// glUniform calls write to the bound program, so the program that owns u must be in use. Each
// scene program stores its own values, which is why RenderCamera calls this for both.
void SceneRenderer::SetFrameUniforms(const SceneUniforms& u, const Camera& camera, const Light* light) {
  const Matrix4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
  glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  const Vector3 eye = camera.GetTransform().Position();
  glUniform3fv(u.cameraPosition, 1, glm::value_ptr(eye));
  if (light) {
    const Vector3 direction = Vec::Normalized(light->Direction());
    glUniform3fv(u.lightDirection, 1, glm::value_ptr(direction));
    SetColor3(u.lightColor, light->GetColor(), light->Intensity() * 0.75f);
    glUniform3f(u.ambient, 0.42f, 0.44f, 0.5f);
  } else {
    // Unlit by anything: show the albedo as it is.
    glUniform3f(u.lightDirection, 0.0f, -1.0f, 0.0f);
    glUniform3f(u.lightColor, 0.0f, 0.0f, 0.0f);
    glUniform3f(u.ambient, 1.0f, 1.0f, 1.0f);
  }
  SetColor3(u.fogColor, RenderSettings::FogColor());
  // The third component is a switch: 1 with fog enabled, 0 without.
  glUniform3f(u.fog, RenderSettings::FogStart(), RenderSettings::FogEnd(), RenderSettings::FogEnabled() ? 1.0f : 0.0f);
  glUniform1f(u.rimStrength, c_RimStrength);
}

SceneRenderer::Look SceneRenderer::LookOf(const Material& m) {
  // Compared byte for byte: Look has no padding (see its static_assert).
  Look look;
  look.shading = ShadingOf(m);
  look.color = m.GetColor(c_Color);
  // Without the keyword emission stays zero even if the colour is set, so such materials compare
  // equal to ones that have no emission. The product is not clamped: 0.5 at intensity 4 gives 2.
  if (m.IsKeywordEnabled(c_EmissionKeyword)) {
    const Color e = m.GetColor(c_Emission, Color::Black());
    const float intensity = m.GetFloat(c_Intensity, 1.0f);
    look.emission = Vector3(e.r * intensity, e.g * intensity, e.b * intensity);
  }
  // When the property is missing, passedColor and zPosition keep their defaults, so they cannot
  // split looks that are otherwise the same.
  look.hasPassed = m.HasProperty(c_PassedColor) ? 1 : 0;
  if (look.hasPassed) {
    look.passedColor = m.GetColor(c_PassedColor);
    look.zPosition = m.GetFloat(c_ZPosition, -1e30f);
  }
  look.alphaMax = m.GetFloat(c_AlphaMax, 1.0f);
  look.rimPower = m.GetFloat(c_RimPower, 3.0f);
  const bool circle = m.IsKeywordEnabled(c_CircleKeyword) || m.HasProperty(c_Radius);
  // Packed for u_Outline as thickness, radius, circle flag and softness; ApplyShading sends it
  // unchanged.
  look.outline = Vector4(m.GetFloat(c_Thickness, 0.05f), m.GetFloat(c_Radius, 0.45f), circle ? 1.0f : 0.0f,
                         m.GetFloat(c_Soft, 0.0f));
  const Vector4 scale = m.GetVector(c_Scale, Vector4(1.0f));
  look.outlineScale = Vector2(scale.x, scale.y);
  return look;
}

void SceneRenderer::FillInstance(Instance& instance, const Look& look) {
  // Copies as many floats as the list holds without checking the target, so each list must match
  // its array's length.
  const auto set = [](float* to, std::initializer_list<float> values) { std::copy(values.begin(), values.end(), to); };
  set(instance.color, {look.color.r, look.color.g, look.color.b, look.color.a});
  set(instance.passedColor, {look.passedColor.r, look.passedColor.g, look.passedColor.b, look.passedColor.a});
  // Without a passed colour no world z is below the boundary.
  const float boundary = look.hasPassed ? look.zPosition : std::numeric_limits<float>::lowest();
  set(instance.emission, {look.emission.x, look.emission.y, look.emission.z, boundary});
}

bool SceneRenderer::SameColours(const Instance& a, const Instance& b) {
  // From the colour to the emission: the instance's look, as floats that compare by their bits.
  constexpr size_t first = offsetof(Instance, color);
  // Colour, passed colour and emission lie next to each other: 12 floats, 48 bytes. A field put
  // between them would join the comparison, and a look field outside them would be missed.
  constexpr size_t size = offsetof(Instance, emission) + sizeof(Instance::emission) - first;
  return std::memcmp(reinterpret_cast<const char*>(&a) + first, reinterpret_cast<const char*>(&b) + first, size) == 0;
}

// Whatever reaches the shader as a uniform in both programs has to be compared here, or pieces
// that differ in it would share a call and all take the representative's value.
bool SceneRenderer::SameShading(const Look& a, const Look& b) {
  return a.shading == b.shading && a.alphaMax == b.alphaMax && a.rimPower == b.rimPower && a.outline == b.outline &&
         a.outlineScale == b.outlineScale;
}

void SceneRenderer::ApplyShading(const SceneUniforms& u, const Look& look) {
  glUniform1i(u.shading, look.shading);
  glUniform1f(u.alphaMax, look.alphaMax);
  glUniform1f(u.rimPower, look.rimPower);
  glUniform4f(u.outline, look.outline.x, look.outline.y, look.outline.z, look.outline.w);
  glUniform2f(u.outlineScale, look.outlineScale.x, look.outlineScale.y);
}

// Every item's attributes in one buffer, in drawing order; a batch reads its run.
void SceneRenderer::UploadInstances() {
  m_Instances.resize(m_Order.size());
  for (size_t i = 0; i < m_Order.size(); ++i) m_Instances[i] = m_Items[m_Order[i]].instance;
  glBindBuffer(GL_ARRAY_BUFFER, m_InstanceBuffer);
  const auto bytes = static_cast<GLsizeiptr>(m_Instances.size() * sizeof(Instance));
  // Grows to twice the need. An instance is 37 floats, 148 bytes, so 100 of them ask for 14800
  // bytes and get 29600, enough for 200 before the next growth. The old contents are lost, but the
  // whole run is written again below.
  if (bytes > m_InstanceBytes) {
    m_InstanceBytes = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, m_InstanceBytes, nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, m_Instances.data());
}

void SceneRenderer::DrawCall(size_t call) {
  const size_t first = m_Calls[call].first;
  const size_t count = m_Calls[call].count;
  const DrawItem& item = m_Items[m_CallItem[call]];
  const GlMesh& mesh = *item.mesh;
  // When all instances share their colours, they go in as uniforms once; otherwise the other
  // program reads them from each instance.
  const SceneProgram& program = m_Calls[call].oneLook ? m_Scene : m_SceneInstanced;
  if (m_InUse != &program) {
    program.program.Use();
    m_InUse = &program;
  }
  ApplyShading(program.u, item.look);
  if (m_Calls[call].oneLook) {
    glUniform4fv(program.u.color, 1, item.instance.color);
    glUniform4fv(program.u.passedColor, 1, item.instance.passedColor);
    glUniform4fv(program.u.emission, 1, item.instance.emission);
  }
  // Double-sided surfaces are lit from the side they show (gl_FrontFacing),
  // so their winding is set too, not left from the call before.
  glFrontFace(item.mirrored ? GL_CCW : GL_CW);
  if (mesh.doubleSided) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
  }
  // The vertex array comes before the attribute setup because it records that setup, and each
  // pointer captures the buffer bound to GL_ARRAY_BUFFER at the time.
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m_InstanceBuffer);
  // Locations as the vertex shader declares them: matrices take one per column.
  struct Attribute {
    GLuint location;
    GLint size;
    size_t offset;
  };
  // Both matrices are tightly packed floats, so their columns start 4 and 3 floats apart. A change
  // to Instance or to the shader's locations has to be matched here.
  static constexpr Attribute c_Attributes[] = {
      {3, 4, offsetof(Instance, model)},
      {4, 4, offsetof(Instance, model) + 4 * sizeof(float)},
      {5, 4, offsetof(Instance, model) + 8 * sizeof(float)},
      {6, 4, offsetof(Instance, model) + 12 * sizeof(float)},
      {7, 3, offsetof(Instance, normalMatrix)},
      {8, 3, offsetof(Instance, normalMatrix) + 3 * sizeof(float)},
      {9, 3, offsetof(Instance, normalMatrix) + 6 * sizeof(float)},
      {10, 4, offsetof(Instance, color)},
      {11, 4, offsetof(Instance, passedColor)},
      {12, 4, offsetof(Instance, emission)},
  };
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  // The draw call takes no first instance, so the pointers are moved to the start of the run:
  // first = 10 begins at byte 1480. They are set on every call because calls of one mesh share its
  // vertex array.
  const size_t base = first * sizeof(Instance);
  for (const Attribute& a : c_Attributes) {
    glEnableVertexAttribArray(a.location);
    glVertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + a.offset));
    // A divisor of 1 steps the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(a.location, 1);
  }
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
  ++m_DrawCalls;
}

}  // namespace engine::gles
