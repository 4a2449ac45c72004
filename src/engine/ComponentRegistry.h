#pragma once
// ComponentRegistry: component classes by name, so templates and scenes can
// name the components they carry.
//
//   STRADDLE_COMPONENT(JumpTile);   in JumpTile.cpp registers the class
//   ComponentRegistry::Create("JumpTile")

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

class ComponentRegistry {
public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  template <class T>
  static bool Register(const char* name) {
    return Add(name, [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
  }
  static bool Add(std::string name, Factory factory);
  // nullptr when no class of that name is registered.
  static std::unique_ptr<Component> Create(std::string_view name);
  // The factory of that class, nullptr when none is registered: kept by a
  // template so that creating its objects looks nothing up by name.
  static const Factory* Find(std::string_view name);
  static bool Has(std::string_view name);
  static std::vector<std::string> Names();
};

}  // namespace engine

#define STRADDLE_COMPONENT(Type) \
  [[maybe_unused]] static const bool s_Registered_##Type = ::engine::ComponentRegistry::Register<Type>(#Type)
