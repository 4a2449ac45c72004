#pragma once
// SceneInterface<I>: the scene-wide accessor to the one component that
// implements the interface I. A folder owns the interfaces through which it
// calls the folders above it; a component there implements them.
//
//   I::Current()   the first active component implementing I in the loaded
//                  scene, looked up once and cached until that object is
//                  destroyed; none when the scene has none
//
//   class IEconomy : public SceneInterface<IEconomy> { ... };
//   class GameManager : public SingletonMB<GameManager>, public IEconomy { ... };

#include <mutex>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "framework/Straddle.h"

namespace straddle {

template <class I>
class SceneInterface {
public:
  virtual ~SceneInterface() = default;

  static I* Current() {
    std::lock_guard<std::mutex> lock(Lock());
    if (!s_Holder.IsAlive()) {
      s_Instance = World::HasCurrent() ? World::Current().FindObjectOfType<I>() : nullptr;
      s_Holder = dynamic_cast<Component*>(s_Instance);
    }
    return s_Holder.IsAlive() ? s_Instance : nullptr;
  }

protected:
  SceneInterface() = default;
  SceneInterface(const SceneInterface&) = default;
  SceneInterface& operator=(const SceneInterface&) = default;

private:
  static std::mutex& Lock() {
    static std::mutex lock;
    return lock;
  }

  static inline I* s_Instance = nullptr;
  static inline Ref<Component> s_Holder;
};

}  // namespace straddle
