#include "engine/ComponentClass.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/Component.h"

namespace engine {

namespace {
// Room for every class the game asks about, so a first question during play
// does not grow the table.
constexpr size_t c_ReservedTypeIds = 512;
}  // namespace

TypeId NextTypeId() {
  static TypeId next = 0;
  return next++;
}

ComponentClass& ComponentClass::Of(const Component& component) {
  // A class's type_info is one object in practice: its address answers without
  // hashing the class's name, and the name still decides for any other copy.
  static std::unordered_map<const std::type_info*, ComponentClass*> byAddress;
  static std::unordered_map<std::type_index, std::unique_ptr<ComponentClass>> classes;
  const std::type_info& type = typeid(component);
  if (auto known = byAddress.find(&type); known != byAddress.end()) return *known->second;
  std::unique_ptr<ComponentClass>& slot = classes[std::type_index(type)];
  if (!slot) {
    slot = std::make_unique<ComponentClass>();
    slot->m_Offsets.assign(c_ReservedTypeIds, c_Unknown);
    slot->m_Index = static_cast<uint32_t>(classes.size() - 1);
  }
  byAddress.emplace(&type, slot.get());
  return *slot;
}

void ComponentClass::Grow(TypeId id) { m_Offsets.resize(static_cast<size_t>(id) + c_ReservedTypeIds, c_Unknown); }

}  // namespace engine
