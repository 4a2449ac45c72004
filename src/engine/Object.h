#pragma once
// Object: the base of everything that lives in a scene, and Ref<T>, the
// reference that knows when its object has been destroyed.
//
//   Object::IsAlive()     false from the moment the object is destroyed
//   Ref<T>                a pointer plus the object's liveness token; tests
//                         false once the object is gone, so a stale reference
//                         is a null reference instead of a dangling pointer
//
// Destroyed objects stay in memory until the end of the frame, so a caller
// that is running inside one (a routine step, a callback) can finish safely.

#include <cassert>
#include <cstddef>
#include <memory>

namespace engine {

class Object {
public:
  Object() = default;
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  bool IsAlive() const { return *m_Alive; }
  const std::shared_ptr<const bool> AliveToken() const { return m_Alive; }

protected:
  void MarkDestroyed() { *m_Alive = false; }

private:
  std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

// The liveness test: null pointers and destroyed objects both count as absent.
inline bool IsAlive(const Object* object) { return object != nullptr && object->IsAlive(); }

template <class T>
class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* ptr) : m_Ptr(ptr), m_Alive(ptr ? ptr->AliveToken() : nullptr) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : m_Ptr(other.Raw()), m_Alive(other.Token()) {}

  bool IsAlive() const { return m_Ptr != nullptr && m_Alive && *m_Alive; }
  explicit operator bool() const { return IsAlive(); }
  // The object, or nullptr once it has been destroyed.
  T* Get() const { return IsAlive() ? m_Ptr : nullptr; }
  T* operator->() const {
    assert(IsAlive() && "use of a destroyed object");
    return m_Ptr;
  }
  T& operator*() const {
    assert(IsAlive() && "use of a destroyed object");
    return *m_Ptr;
  }
  void Reset() {
    m_Ptr = nullptr;
    m_Alive.reset();
  }

  // Identity comparisons; a destroyed object still compares equal to itself.
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }

  T* Raw() const { return m_Ptr; }
  const std::shared_ptr<const bool>& Token() const { return m_Alive; }

private:
  T* m_Ptr = nullptr;
  std::shared_ptr<const bool> m_Alive;
};

}  // namespace engine
