/*
 * Keeps a list of enabled renderers per world and the material state a backend reads from them.
 * OnEnable and OnDisable must see the same world, because the stored index only has meaning in
 * that world's list. A slot starts with its shared material; GetMaterial clones it once,
 * DrawnMaterial then prefers the clone, and SetSharedMaterial throws the clone away.
 */
#include "engine/Render.h"

#include <unordered_map>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"

namespace engine {

STRADDLE_COMPONENT(Renderer);

namespace {

// Per world. A world's list stays when it empties: the next scene refills
// it without growing it again, and a world that is gone has an empty one.
std::unordered_map<const World*, std::vector<Renderer*>>& EnabledRenderers() {
  static std::unordered_map<const World*, std::vector<Renderer*>> s_Enabled;
  return s_Enabled;
}

}  // namespace

const std::vector<Renderer*>& Renderer::EnabledIn(const World& _World) {
  // The lookup adds no list for an unknown world; the static empty vector gives the returned
  // reference something lasting to refer to.
  static const std::vector<Renderer*> s_None;
  auto it = EnabledRenderers().find(&_World);
  return it == EnabledRenderers().end() ? s_None : it->second;
}

void Renderer::OnEnable() {
  std::vector<Renderer*>& list = EnabledRenderers()[&GetGameObject().GetWorld()];
  m_EnabledIndex = list.size();
  list.push_back(this);
}

// Swap with the last: thousands of tiles go at a scene change.
void Renderer::OnDisable() {
  std::vector<Renderer*>& list = EnabledRenderers()[&GetGameObject().GetWorld()];
  // The slot must still hold this renderer, so a second disable, or one without an enable, removes
  // nothing.
  if (m_EnabledIndex >= list.size() || list[m_EnabledIndex] != this) return;
  // With A, B, C and B leaving, C moves to 1, takes index 1 and the end is dropped, leaving A, C.
  // When the last one leaves, it is written onto itself and then dropped.
  list[m_EnabledIndex] = list.back();
  list[m_EnabledIndex]->m_EnabledIndex = m_EnabledIndex;
  list.pop_back();
}

// The DataAsset base starts fresh instead of being copied, so a clone takes over the material's
// properties but not the source's base state.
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
  // Without the field the slots stay as they are; with it they are all replaced, own copies
  // included.
  if (_Fields.Has("m_Materials")) {
    m_Materials.clear();
    for (auto& m : materials) m_Materials.push_back({std::move(m), nullptr});
  }
  _Fields.Field("m_Visible", m_Visible);
  _Fields.Field("m_CastShadows", m_CastShadows);
}

Renderer::Slot* Renderer::SlotAt(int _Index) {
  if (_Index < 0) return nullptr;
  // Grows with empty slots: index 2 on a one-slot renderer makes three. The returned pointer holds
  // until the slots next change in number.
  if (_Index >= MaterialCount()) m_Materials.resize(static_cast<size_t>(_Index) + 1);
  return &m_Materials[static_cast<size_t>(_Index)];
}

Material* Renderer::GetMaterial(int _Index) {
  Slot* slot = SlotAt(_Index);
  if (!slot) return nullptr;
  // The clone is a snapshot: later edits to the shared material do not reach it.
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
  // Pointers from an earlier GetMaterial on this slot dangle after this.
  slot->own.reset();
}

const Material* Renderer::DrawnMaterial(int _Index) const {
  if (_Index < 0 || _Index >= MaterialCount()) return nullptr;
  const Slot& slot = m_Materials[static_cast<size_t>(_Index)];
  return slot.own ? slot.own.get() : slot.shared.get();
}

}  // namespace engine
