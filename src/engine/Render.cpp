/*
 * Keeps a list of enabled renderers per world and resolves which material each slot draws.
 * Enabling appends a renderer and remembers its position, which lets disabling remove it without a
 * search. A slot holds a shared material and, once GetMaterial has been called, a private copy
 * that takes precedence until a new shared material is set.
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

const std::vector<Renderer*>& Renderer::EnabledIn(const World& world) {
  static const std::vector<Renderer*> s_None;
  // Uses find rather than the index operator, so asking about an unknown world adds no entry.
  auto it = EnabledRenderers().find(&world);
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
  // The stored index outlives the removal, so it counts only if the list really holds this
  // renderer there.
  if (m_EnabledIndex >= list.size() || list[m_EnabledIndex] != this) return;
  list[m_EnabledIndex] = list.back();
  // The moved renderer must learn its new place. Removing A from [A, B, C] puts C at 0, sets its
  // index to 0 and leaves [C, B]. When this renderer is itself the last, both assignments change
  // nothing.
  list[m_EnabledIndex]->m_EnabledIndex = m_EnabledIndex;
  list.pop_back();
}

// A copy is a new asset of its own: it takes the values, not the identity.
Material::Material(const Material& other)  // NOLINT(bugprone-copy-constructor-init)
    : DataAsset(),
      m_Shader(other.m_Shader),
      m_RenderQueue(other.m_RenderQueue),
      m_Colors(other.m_Colors),
      m_Floats(other.m_Floats),
      m_Vectors(other.m_Vectors),
      m_Ints(other.m_Ints),
      m_Keywords(other.m_Keywords) {}

void Material::Describe(Fields& fields) {
  fields.Field("shader", m_Shader);
  fields.Field("renderQueue", m_RenderQueue);
  fields.Field("colors", m_Colors);
  fields.Field("floats", m_Floats);
  fields.Field("vectors", m_Vectors);
  fields.Field("ints", m_Ints);
  std::vector<std::string> keywords;
  fields.Field("keywords", keywords);
  // Adds to the keywords already set; none are removed.
  m_Keywords.insert(keywords.begin(), keywords.end());
}

Color Material::GetColor(const std::string& name, Color fallback) const {
  // Each type has its own map, so a name stored as a float still gives the fallback here.
  auto it = m_Colors.find(name);
  return it == m_Colors.end() ? fallback : it->second;
}

float Material::GetFloat(const std::string& name, float fallback) const {
  auto it = m_Floats.find(name);
  return it == m_Floats.end() ? fallback : it->second;
}

Vector4 Material::GetVector(const std::string& name, Vector4 fallback) const {
  auto it = m_Vectors.find(name);
  return it == m_Vectors.end() ? fallback : it->second;
}

int Material::GetInt(const std::string& name, int fallback) const {
  auto it = m_Ints.find(name);
  return it == m_Ints.end() ? fallback : it->second;
}

bool Material::HasProperty(const std::string& name) const {
  return m_Colors.contains(name) || m_Floats.contains(name) || m_Vectors.contains(name) || m_Ints.contains(name);
}

void Renderer::Describe(Fields& fields) {
  fields.Field("m_Mesh", m_Mesh);
  std::vector<std::shared_ptr<Material>> materials;
  fields.Field("m_Materials", materials);
  // Without the key the existing slots stay, private copies included; with it they are all
  // replaced.
  if (fields.Has("m_Materials")) {
    m_Materials.clear();
    for (auto& m : materials) m_Materials.push_back({std::move(m), nullptr});
  }
  fields.Field("m_Visible", m_Visible);
  fields.Field("m_CastShadows", m_CastShadows);
}

Renderer::Slot* Renderer::SlotAt(int index) {
  if (index < 0) return nullptr;
  // Grows to reach the index: asking for 3 with one slot present makes four, the new ones empty.
  // Growing can move the slots, so an earlier Slot pointer does not survive it.
  if (index >= MaterialCount()) m_Materials.resize(static_cast<size_t>(index) + 1);
  return &m_Materials[static_cast<size_t>(index)];
}

Material* Renderer::GetMaterial(int index) {
  Slot* slot = SlotAt(index);
  if (!slot) return nullptr;
  // The copy is taken once, so later changes to the shared material no longer reach this slot. An
  // empty slot gets a default material.
  if (!slot->own) slot->own = slot->shared ? std::make_unique<Material>(*slot->shared) : std::make_unique<Material>();
  return slot->own.get();
}

std::shared_ptr<Material> Renderer::GetSharedMaterial(int index) const {
  if (index < 0 || index >= MaterialCount()) return nullptr;
  return m_Materials[static_cast<size_t>(index)].shared;
}

void Renderer::SetSharedMaterial(int index, std::shared_ptr<Material> material) {
  Slot* slot = SlotAt(index);
  if (!slot) return;
  slot->shared = std::move(material);
  // The private copy would otherwise still be drawn over the new material. Pointers handed out by
  // GetMaterial for this slot dangle from here on.
  slot->own.reset();
}

const Material* Renderer::DrawnMaterial(int index) const {
  if (index < 0 || index >= MaterialCount()) return nullptr;
  const Slot& slot = m_Materials[static_cast<size_t>(index)];
  // Reads only: unlike GetMaterial it creates neither slot nor copy, and an empty slot gives
  // nullptr.
  return slot.own ? slot.own.get() : slot.shared.get();
}

}  // namespace engine
