#pragma once
// Cutout: the outline effect that marks a tile as done. A flat outline drawn
// by the outline shader widens and fades out when played.
//
//   Cutout         fades "_Color"'s alpha from 1 to 0 and moves "_Thickness"
//                  across m_ThicknessRange, both along m_Curve
//   CircleCutout   also grows "_Radius" across m_RadiusRange
//   SquareCutout   also grows the outline object's scale across m_ScaleRange
//                  (and writes it to "_Scale")
//
// Play() shows the outline and runs the effect over m_Duration seconds on the
// renderer's own material copy. Playing again while an effect runs starts a
// second one alongside it. The last values written stay for the level: a
// curve that ends at 1 leaves the outline fully transparent.

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "framework/Straddle.h"

namespace engine {
class Renderer;
}

namespace straddle {

class Cutout : public Component {
public:
  static constexpr const char* c_ColorProperty = "_Color";
  static constexpr const char* c_ThicknessProperty = "_Thickness";

  void Describe(Fields& fields) override;
  // Shows the outline from the start only when m_VisibleAtStart.
  void Awake() override;

  // Shows the outline and begins one effect.
  virtual void Play();
  // Every frame of an effect, with the curve's value; nothing in the base.
  virtual void PlayUpdate(float curvedTime);

  // --- Authored ---
  Renderer* m_Renderer = nullptr;
  bool m_VisibleAtStart = false;
  AnimationCurve m_Curve;          // over normalised time: 0 the start, 1 the end
  float m_Duration = 0.0f;         // seconds, above 0
  Vector2 m_ThicknessRange{0.0f};  // at the start (x) and at the end (y)

protected:
  Routine PlayRoutine();
};

class CircleCutout : public Cutout {
public:
  static constexpr const char* c_RadiusProperty = "_Radius";

  void Describe(Fields& fields) override;
  void Awake() override;
  void PlayUpdate(float curvedTime) override;

  Vector2 m_RadiusRange{0.0f};  // "_Radius" at the start (x) and at the end (y)
};

class SquareCutout : public Cutout {
public:
  static constexpr const char* c_ScaleProperty = "_Scale";

  void Describe(Fields& fields) override;
  void Awake() override;
  void PlayUpdate(float curvedTime) override;

  Vector2 m_ScaleRange{1.0f};  // scale factor at the start (x) and at the end (y)
  // The outline object's local scale, captured at creation.
  Vector3 m_StartScale{1.0f};
};

}  // namespace straddle
