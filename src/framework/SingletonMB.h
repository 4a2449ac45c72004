#pragma once
// SingletonMB<T>: the scene-wide accessor to the one component of class T.
//
//   T::Instance()       the first active T of the loaded scene, looked up once
//                       and cached until that object is destroyed; never
//                       creates one (none when the scene has no T)
//   T::SetActive(b)     activates or deactivates the instance's object
//
// A second active T in the scene is a setup fault: it is logged once, at the
// lookup, and the first one found stays the instance.

#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/Log.h"
#include "engine/World.h"
#include "framework/Straddle.h"

namespace straddle {

// Readable class names for the log ("GameManager", not a mangled name).
std::string DemangledName(const std::type_info& type);

template <class T>
class SingletonMB : public Component {
public:
  static T* Instance() {
    std::lock_guard<std::mutex> lock(Lock());
    if (!_instance.IsAlive()) {
      _instance = FindInScene();
      if (World::HasCurrent() && World::Current().CountObjectsOfType<T>() > 1)
        Log::Warning("There is more than one manager of this type in this scene : " + DemangledName(typeid(T)));
    }
    return _instance.Get();
  }

  static void SetActive(bool active) {
    if (T* instance = Instance()) instance->GetGameObject().SetActive(active);
  }

  static bool IsQuitting() { return _isQuitting; }

protected:
  // The quit step.
  void OnApplicationQuit() override { _isQuitting = true; }
  // The base destruction step; a class with its own OnDestroy replaces it.
  void OnDestroy() override { OnDestroySpecific(); }
  virtual void OnDestroySpecific() {}

private:
  static T* FindInScene() { return World::HasCurrent() ? World::Current().FindObjectOfType<T>() : nullptr; }

  // Created once, when the class for T is first used.
  static std::mutex& Lock() {
    static std::mutex lock;
    return lock;
  }

  static inline Ref<T> _instance;
  static inline bool _isQuitting = false;
};

}  // namespace straddle
