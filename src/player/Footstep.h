#pragma once
// Footstep: the pulsing ground marker under one foot. The player shows, hides,
// moves and re-materials it; the dot pulses from creation to destruction,
// visible or not.

#include <memory>

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "framework/Straddle.h"

namespace engine {
class Material;
class Renderer;
class Transform;
}  // namespace engine

namespace straddle {

class Footstep : public Component {
public:
  // --- Authored ---
  Transform* m_DotTr = nullptr;  // the visible dot; its local scale pulses
  Renderer* m_Renderer = nullptr;
  AnimationCurve m_Curve;      // growth over one half of the pulse, time 0..1
  float m_Duration = 1.0f;     // seconds of one half of the pulse
  Vector2 m_ScaleRange{1.0f};  // smallest (x) and largest (y) dot scale

  void Describe(Fields& fields) override;
  void Awake() override;

  void SetVisible(bool visible);
  void SetMaterial(std::shared_ptr<Material> material);

  Routine PlayCoroutine();

private:
  void SetDotScale(float scale);
};

}  // namespace straddle
