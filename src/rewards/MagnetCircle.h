#pragma once
// MagnetCircle: a short-lived ring that grows and fades. Flying pickups shed
// one every quarter second and the Magnet object every 0.75 s; the creator
// places it, then calls Play.
//
// Over m_Duration seconds the ring's scale runs from m_ScaleRange.x to .y
// along m_ScaleCurve, its rim sharpens with it ("_RimPower" = 2 × scale), and
// over the second half its opacity ("_AlphaMax") fades from m_MaxAlpha to 0;
// on the frame after, the ring is gone. Each ring changes only its own copy
// of the material.

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "framework/Straddle.h"

namespace engine {
class Renderer;
}

namespace straddle {

class MagnetCircle : public Component {
public:
  static constexpr const char* c_AlphaMaxProperty = "_AlphaMax";
  static constexpr const char* c_RimPowerProperty = "_RimPower";

  void Describe(Fields& fields) override;

  void Play();

  // --- Authored ---
  Renderer* m_Renderer = nullptr;
  float m_MaxAlpha = 1.0f;      // the starting opacity
  float m_Duration = 1.0f;      // seconds; above 0
  Vector2 m_ScaleRange{1.0f};   // at the start (x) and at the end (y)
  AnimationCurve m_ScaleCurve;  // over [0, 1]

private:
  Routine PlayCoroutine();
};

}  // namespace straddle
