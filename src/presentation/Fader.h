#pragma once
// Fader: scenery that fades out as the camera comes close along the run, so
// props beside the track never hide the player.
//
// After every frame, with d the distance along z between this object and the
// main camera:
//   t = Clamp01((d - m_ZDiff) / m_ZRange), k = m_FadeCurve(t)
//   alpha of the main colour        Lerp(m_MinAlpha, 1, k)
//   "_EmissionColor"                the colour it had at creation, times k
// Both are written to the renderer's own material copy, so other props that
// share the authored material keep their look. The material should draw in
// the transparent queue for the alpha to show.

#include <cstdint>

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "framework/Straddle.h"

namespace engine {
class Camera;
class Material;
class Renderer;
}  // namespace engine

namespace straddle {

class Fader : public Component {
public:
  static constexpr const char* c_ColorProperty = "_Color";
  static constexpr const char* c_EmissionProperty = "_EmissionColor";

  void Describe(Fields& fields) override;
  void Awake() override;
  void LateUpdate() override;

  // The fade for an object distance along z from the camera: 0 faded out as
  // far as it goes, 1 not at all.
  float FadeAt(float distance) const;

  // --- Authored ---
  Renderer* m_Renderer = nullptr;
  AnimationCurve m_FadeCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  float m_ZDiff = 0.0f;   // closer than this along z: the curve's value at 0
  float m_ZRange = 1.0f;  // over this much farther, the curve runs to its value at 1
  float m_MinAlpha = 0.0f;

  // --- Found at creation ---
  Ref<Camera> m_MainCamera;
  Color m_EmissiveColor = Color::Black();

private:
  Material* m_Material = nullptr;  // the renderer's own copy
  // The two colours in m_Material once written there (a map keeps its
  // entries where they are), so a frame that would write what they hold
  // already looks at them instead of writing.
  const Color* m_ColorValue = nullptr;
  const Color* m_EmissionValue = nullptr;
  // Its own position, kept until its transform chain changes.
  Vector3 m_Position{0.0f};
  uint64_t m_PositionClock = 0;
};

}  // namespace straddle
