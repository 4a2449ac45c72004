#pragma once
// Render: what the scene looks like, kept as plain state that a backend draws.
//
//   Material        a shader name, a render queue, shader keywords and named
//                   colour, float, vector and int properties ("_Color", ...)
//   Renderer        draws a mesh with material slots; GetMaterial(i) gives
//                   this renderer's own copy, so colouring one piece never
//                   touches the shared authored material
//   Renderer::EnabledIn(world)   the active and enabled renderers, kept as
//                   they enable and disable, so a frame walks them without
//                   scanning every component or building a list
//   InstancedRenderer (InstancedRenderer.h)   one renderer drawn at many poses
//
// Materials are assets ("Materials/Tile"):
//   { "shader": "Lit", "renderQueue": 2000, "keywords": ["_EMISSION"],
//     "colors": { "_Color": "#FFCC00" }, "floats": { "_Thickness": 0.1 },
//     "vectors": { "_Scale": [1, 1, 1, 1] }, "ints": { "_Mode": 0 } }
// The headless backend draws nothing and keeps the state for tests.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/DataAsset.h"
#include "engine/Math.h"

namespace engine {

class Material : public DataAsset {
public:
  Material() = default;
  Material(const Material& other);
  Material& operator=(const Material&) = delete;

  void Describe(Fields& fields) override;

  const std::string& Shader() const { return m_Shader; }
  void SetShader(std::string shader) { m_Shader = std::move(shader); }
  int RenderQueue() const { return m_RenderQueue; }
  void SetRenderQueue(int queue) { m_RenderQueue = queue; }

  // Unset properties read as the given default.
  Color GetColor(const std::string& name, Color fallback = Color::White()) const;
  void SetColor(const std::string& name, const Color& value) { m_Colors[name] = value; }
  float GetFloat(const std::string& name, float fallback = 0.0f) const;
  void SetFloat(const std::string& name, float value) { m_Floats[name] = value; }
  Vector4 GetVector(const std::string& name, Vector4 fallback = Vector4(0.0f)) const;
  void SetVector(const std::string& name, const Vector4& value) { m_Vectors[name] = value; }
  int GetInt(const std::string& name, int fallback = 0) const;
  void SetInt(const std::string& name, int value) { m_Ints[name] = value; }
  bool HasProperty(const std::string& name) const;

  void EnableKeyword(const std::string& keyword) { m_Keywords.insert(keyword); }
  void DisableKeyword(const std::string& keyword) { m_Keywords.erase(keyword); }
  bool IsKeywordEnabled(const std::string& keyword) const { return m_Keywords.contains(keyword); }
  const std::set<std::string>& Keywords() const { return m_Keywords; }

  const std::map<std::string, Color>& Colors() const { return m_Colors; }
  const std::map<std::string, float>& Floats() const { return m_Floats; }

private:
  std::string m_Shader = "Lit";
  int m_RenderQueue = 2000;
  std::map<std::string, Color> m_Colors;
  std::map<std::string, float> m_Floats;
  std::map<std::string, Vector4> m_Vectors;
  std::map<std::string, int> m_Ints;
  std::set<std::string> m_Keywords;
};

class World;

class Renderer : public Component {
public:
  // In no particular order; valid until a renderer enables or disables.
  static const std::vector<Renderer*>& EnabledIn(const World& world);

  void Describe(Fields& fields) override;
  void OnEnable() override;
  void OnDisable() override;

  // The mesh by name: a built-in shape ("box", "sphere", "cylinder", "capsule",
  // "quad", "ring", "tile") or a mesh asset path.
  const std::string& Mesh() const { return m_Mesh; }
  void SetMesh(std::string mesh) { m_Mesh = std::move(mesh); }

  int MaterialCount() const { return static_cast<int>(m_Materials.size()); }
  // This renderer's own copy of slot index, made on first use.
  Material* GetMaterial(int index = 0);
  // The shared (authored) material of slot index.
  std::shared_ptr<Material> GetSharedMaterial(int index = 0) const;
  void SetSharedMaterial(int index, std::shared_ptr<Material> material);
  // What the backend draws in slot index: the own copy if one exists.
  const Material* DrawnMaterial(int index) const;

  bool IsVisible() const { return m_Visible; }
  void SetVisible(bool visible) { m_Visible = visible; }
  bool CastsShadows() const { return m_CastShadows; }

private:
  struct Slot {
    std::shared_ptr<Material> shared;
    std::unique_ptr<Material> own;
  };
  Slot* SlotAt(int index);

  std::string m_Mesh = "box";
  std::vector<Slot> m_Materials;
  bool m_Visible = true;
  bool m_CastShadows = true;
  size_t m_EnabledIndex = 0;  // where this renderer sits in EnabledIn while enabled
};

}  // namespace engine
