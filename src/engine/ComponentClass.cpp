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
  static std::unordered_map<std::type_index, std::unique_ptr<ComponentClass>> classes;
  std::unique_ptr<ComponentClass>& slot = classes[std::type_index(typeid(component))];
  if (!slot) {
    slot = std::make_unique<ComponentClass>();
    slot->m_Offsets.assign(c_ReservedTypeIds, c_Unknown);
  }
  return *slot;
}

void ComponentClass::Grow(TypeId id) { m_Offsets.resize(static_cast<size_t>(id) + c_ReservedTypeIds, c_Unknown); }

}  // namespace engine
