#include "engine/Render.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"

namespace engine {

STRADDLE_COMPONENT(Renderer);

Material::Material(const Material& _Other)
    : DataAsset(),
      m_Shader(_Other.m_Shader),
      m_RenderQueue(_Other.m_RenderQueue),
      m_Colors(_Other.m_Colors),
      m_Floats(_Other.m_Floats),
      m_Vectors(_Other.m_Vectors),
      m_Ints(_Other.m_Ints),
      m_Keywords(_Other.m_Keywords) {}

void Material::Describe(Fields& _Fields) {
  _Fields.Field("shader", m_Shader);
  _Fields.Field("renderQueue", m_RenderQueue);
  _Fields.Field("colors", m_Colors);
  _Fields.Field("floats", m_Floats);
  _Fields.Field("vectors", m_Vectors);
  _Fields.Field("ints", m_Ints);
  std::vector<std::string> keywords;
  _Fields.Field("keywords", keywords);
  m_Keywords.insert(keywords.begin(), keywords.end());
}

Color Material::GetColor(const std::string& _Name, Color _Default) const {
  auto it = m_Colors.find(_Name);
  return it == m_Colors.end() ? _Default : it->second;
}

float Material::GetFloat(const std::string& _Name, float _Default) const {
  auto it = m_Floats.find(_Name);
  return it == m_Floats.end() ? _Default : it->second;
}

Vector4 Material::GetVector(const std::string& _Name, Vector4 _Default) const {
  auto it = m_Vectors.find(_Name);
  return it == m_Vectors.end() ? _Default : it->second;
}

int Material::GetInt(const std::string& _Name, int _Default) const {
  auto it = m_Ints.find(_Name);
  return it == m_Ints.end() ? _Default : it->second;
}

bool Material::HasProperty(const std::string& _Name) const {
  return m_Colors.contains(_Name) || m_Floats.contains(_Name) || m_Vectors.contains(_Name) || m_Ints.contains(_Name);
}

void Renderer::Describe(Fields& _Fields) {
  _Fields.Field("m_Mesh", m_Mesh);
  std::vector<std::shared_ptr<Material>> materials;
  _Fields.Field("m_Materials", materials);
  if (_Fields.Has("m_Materials")) {
    m_Materials.clear();
    for (auto& m : materials) m_Materials.push_back({std::move(m), nullptr});
  }
  _Fields.Field("m_Visible", m_Visible);
  _Fields.Field("m_CastShadows", m_CastShadows);
}

Renderer::Slot* Renderer::SlotAt(int _Index) {
  if (_Index < 0) return nullptr;
  if (_Index >= MaterialCount()) m_Materials.resize(static_cast<size_t>(_Index) + 1);
  return &m_Materials[static_cast<size_t>(_Index)];
}

Material* Renderer::GetMaterial(int _Index) {
  Slot* slot = SlotAt(_Index);
  if (!slot) return nullptr;
  if (!slot->own) slot->own = slot->shared ? std::make_unique<Material>(*slot->shared) : std::make_unique<Material>();
  return slot->own.get();
}

std::shared_ptr<Material> Renderer::GetSharedMaterial(int _Index) const {
  if (_Index < 0 || _Index >= MaterialCount()) return nullptr;
  return m_Materials[static_cast<size_t>(_Index)].shared;
}

void Renderer::SetSharedMaterial(int _Index, std::shared_ptr<Material> _Material) {
  Slot* slot = SlotAt(_Index);
  if (!slot) return;
  slot->shared = std::move(_Material);
  slot->own.reset();
}

const Material* Renderer::DrawnMaterial(int _Index) const {
  if (_Index < 0 || _Index >= MaterialCount()) return nullptr;
  const Slot& slot = m_Materials[static_cast<size_t>(_Index)];
  return slot.own ? slot.own.get() : slot.shared.get();
}

}  // namespace engine
