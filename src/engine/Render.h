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
  Material(const Material& _Other);
  Material& operator=(const Material&) = delete;

  void Describe(Fields& _Fields) override;

  const std::string& Shader() const { return m_Shader; }
  void SetShader(std::string _Shader) { m_Shader = std::move(_Shader); }
  int RenderQueue() const { return m_RenderQueue; }
  void SetRenderQueue(int _Queue) { m_RenderQueue = _Queue; }

  // Unset properties read as the given default.
  Color GetColor(const std::string& _Name, Color _Default = Color::White()) const;
  void SetColor(const std::string& _Name, const Color& _Value) { m_Colors[_Name] = _Value; }
  float GetFloat(const std::string& _Name, float _Default = 0.0f) const;
  void SetFloat(const std::string& _Name, float _Value) { m_Floats[_Name] = _Value; }
  Vector4 GetVector(const std::string& _Name, Vector4 _Default = Vector4(0.0f)) const;
  void SetVector(const std::string& _Name, const Vector4& _Value) { m_Vectors[_Name] = _Value; }
  int GetInt(const std::string& _Name, int _Default = 0) const;
  void SetInt(const std::string& _Name, int _Value) { m_Ints[_Name] = _Value; }
  bool HasProperty(const std::string& _Name) const;

  void EnableKeyword(const std::string& _Keyword) { m_Keywords.insert(_Keyword); }
  void DisableKeyword(const std::string& _Keyword) { m_Keywords.erase(_Keyword); }
  bool IsKeywordEnabled(const std::string& _Keyword) const { return m_Keywords.contains(_Keyword); }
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
  static const std::vector<Renderer*>& EnabledIn(const World& _World);

  void Describe(Fields& _Fields) override;
  void OnEnable() override;
  void OnDisable() override;

  // The mesh by name: a built-in shape ("box", "sphere", "cylinder", "capsule",
  // "quad", "ring", "tile") or a mesh asset path.
  const std::string& Mesh() const { return m_Mesh; }
  void SetMesh(std::string _Mesh) { m_Mesh = std::move(_Mesh); }

  int MaterialCount() const { return static_cast<int>(m_Materials.size()); }
  // This renderer's own copy of slot _Index, made on first use.
  Material* GetMaterial(int _Index = 0);
  // The shared (authored) material of slot _Index.
  std::shared_ptr<Material> GetSharedMaterial(int _Index = 0) const;
  void SetSharedMaterial(int _Index, std::shared_ptr<Material> _Material);
  // What the backend draws in slot _Index: the own copy if one exists.
  const Material* DrawnMaterial(int _Index) const;

  bool IsVisible() const { return m_Visible; }
  void SetVisible(bool _Visible) { m_Visible = _Visible; }
  bool CastsShadows() const { return m_CastShadows; }

private:
  struct Slot {
    std::shared_ptr<Material> shared;
    std::unique_ptr<Material> own;
  };
  Slot* SlotAt(int _Index);

  std::string m_Mesh = "box";
  std::vector<Slot> m_Materials;
  bool m_Visible = true;
  bool m_CastShadows = true;
  size_t m_EnabledIndex = 0;  // where this renderer sits in EnabledIn while enabled
};

}  // namespace engine
