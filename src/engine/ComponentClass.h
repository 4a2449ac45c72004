#pragma once
// ComponentClass: what one concrete component class is, so that finding a
// component of class T (or derived from it) runs no dynamic_cast in a frame.
//
//   TypeIdOf<T>()                 a small number of our own for each class asked about
//   ComponentClass::Of(component) the record of the component's concrete class
//   record.Cast<T>(component)     the component as a T, or nullptr
//
// The first question about (concrete class, T) is answered by dynamic_cast
// and its answer kept as the offset from the Component to the T; every later
// one is a table look-up. Offsets are fixed for a concrete class, so this is
// exact for any inheritance, interfaces included.

#include <cstdint>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;

using TypeId = uint32_t;

TypeId NextTypeId();

template <class T>
TypeId TypeIdOf() {
  static const TypeId id = NextTypeId();
  return id;
}

class ComponentClass {
public:
  // One record per concrete class, made the first time the class is seen.
  static ComponentClass& Of(const Component& component);

  template <class T>
  T* Cast(Component* component) {
    const int32_t offset = OffsetOf<T>(component);
    return offset == c_Not ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(component) + offset);
  }
  template <class T>
  const T* Cast(const Component* component) {
    return Cast<T>(const_cast<Component*>(component));
  }
  template <class T>
  bool Is(const Component* component) {
    return OffsetOf<T>(const_cast<Component*>(component)) != c_Not;
  }
  // Numbers the records 0, 1, 2... in the order classes are first seen, so
  // that per-class state elsewhere is a look-up by index.
  uint32_t Index() const { return m_Index; }

private:
  static constexpr int32_t c_Unknown = INT32_MIN;
  static constexpr int32_t c_Not = INT32_MIN + 1;

  template <class T>
  int32_t OffsetOf(Component* component) {
    const TypeId id = TypeIdOf<T>();
    if (id >= m_Offsets.size()) Grow(id);
    int32_t& offset = m_Offsets[id];
    if (offset == c_Unknown) {
      T* cast = dynamic_cast<T*>(component);
      offset = cast ? static_cast<int32_t>(reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(component)) : c_Not;
    }
    return offset;
  }
  void Grow(TypeId id);

  std::vector<int32_t> m_Offsets;  // by TypeId
  uint32_t m_Index = 0;
};

}  // namespace engine
