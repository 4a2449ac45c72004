#pragma once
// InputController: the base of the touch controllers. A controller listens to
// the InputManager's three events from its creation to its destruction and
// hands the pointer, in the unit it was authored with, to a receiver on the
// same object.
//
//   SCREEN          pixels
//   SCREEN_PERCENT  fractions of the screen
//   WORLD           world coordinates at this object's depth from the camera

#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "framework/Straddle.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace straddle {

class InputManager;

class InputController : public Component {
public:
  enum class PositionType : std::int32_t { SCREEN = 0, SCREEN_PERCENT = 1, WORLD = 2 };

  PositionType m_PositionType = PositionType::SCREEN;
  Ref<InputManager> m_InputManager;
  Camera* m_Camera = nullptr;
  Transform* m_CameraTr = nullptr;

  void Describe(Fields& fields) override;
  void Awake() override;
  void OnDestroy() override;

  virtual void OnTouchDown() {}
  virtual void OnTouch() {}
  virtual void OnTouchUp() {}

  // Distance from the camera to this object along the camera's forward axis:
  // the depth of screen-to-world conversions.
  float GetDepth() const;

protected:
  // The pointer in pixels, from the InputManager.
  Vector3 TouchPixels() const;
  // The world point under the pixel (x, y) at this object's depth.
  Vector3 ScreenToWorld(float x, float y) const;
};

}  // namespace straddle
