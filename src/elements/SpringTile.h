#pragma once
// SpringTile: the spring of a mega jump. Not an element itself: the mega jump
// (PatternElement_MegaJump) tests the landing against it and fires it.
//
//   IsInside(x)       a right foot at world x stands on the spring:
//                     |x - spring x| < half width, strictly; no foot size is
//                     added, so big shoes do not widen a spring
//   Play()            fires: repaints body, top and bumper in the environment
//                     look's passed-tile colours (kept as authored in a scene
//                     without an environment manager), plays the circle
//                     outline and pushes the platform towards its fired pose
//                     along m_Curve; the pose reached stays for the level
//   SetColor / SetTopColor / SetBumpColor   main colour and "_EmissionColor"
//                     on the body's / top face's / bumper's own material copy

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "framework/Straddle.h"

namespace engine {
class Renderer;
}

namespace straddle {

class CircleCutout;
class EnvironmentManager;

class SpringTile : public Component {
public:
  void Describe(Fields& fields) override;
  void Awake() override;

  bool IsInside(float x) const;
  void Play();

  void SetColor(Color albedo, Color emission);
  void SetTopColor(Color albedo, Color emission);
  void SetBumpColor(Color albedo, Color emission);

  // --- Authored ---
  Transform* m_PlatformTr = nullptr;  // animated in its parent's space
  Renderer* m_Renderer = nullptr;
  Renderer* m_TopRenderer = nullptr;
  Renderer* m_BumpRenderer = nullptr;
  CircleCutout* m_CircleCutout = nullptr;
  float m_HalfWidth = 0.0f;             // along x, across the run
  float m_AnimDuration = 0.0f;          // seconds, above 0
  AnimationCurve m_Curve;               // 0 the rest pose, 1 the fired pose
  Vector3 m_PlatformPosTarget{0.0f};    // local position when fired
  Vector3 m_PlatformScaleTarget{1.0f};  // local scale when fired

  // --- Cached at creation ---
  EnvironmentManager* m_EnvManager = nullptr;  // none in a scene without one

private:
  Routine PlatformCoroutine();
};

}  // namespace straddle
