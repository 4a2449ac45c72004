#pragma once
// TutorialSwipeView: a swipe hint. A cursor travels across its panel between
// two points, over and over, under a caption; a check mark pops in when the
// step is done. The cursor travels whenever the screen updates, shown or not.
//
// Points are fractions across the panel, along its middle line, in the
// panel's own rectangle coordinates (the cursor's anchored position).

#include <string>

#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "framework/View.h"

namespace engine {
class Text;
class Transform;
class Widget;
}  // namespace engine

namespace straddle {

class TutorialSwipeView : public View<TutorialSwipeView> {
public:
  static constexpr float c_CheckmarkHideSpeed = 4.0f;  // per second of t
  static constexpr float c_CheckmarkPopSpeed = 2.0f;
  static constexpr float c_CheckmarkHiddenScale = 0.01f;
  static constexpr float c_CheckmarkPopStartScale = 0.1f;

  // --- Authored ---
  Widget* m_Container = nullptr;  // the panel with the cursor
  Widget* m_Cursor = nullptr;
  Transform* m_Checkmark = nullptr;
  Text* m_Desc = nullptr;       // the caption, rich text
  float m_AnimDuration = 1.0f;  // seconds per travel
  AnimationCurve m_AnimCurve;   // easing over a travel
  AnimationCurve m_CheckmarkCurve;

  // --- Run time ---
  Vector3 m_LeftPosition{0.0f};  // the panel's left and right edge midpoints
  Vector3 m_RightPosition{0.0f};
  Vector3 m_From{0.0f};
  Vector3 m_To{0.0f};
  float m_Time = 0.0f;  // game time at which the current travel started

  void Describe(Fields& fields) override;
  void Awake() override;
  void Update() override;

  using View<TutorialSwipeView>::Init;
  // Caption only: no cursor.
  void Init(const std::string& desc);
  // Caption and a cursor travelling from from to to (fractions across the
  // panel, not clamped), starting now.
  void Init(float from, float to, const std::string& desc);
  void ShowCheckmark();

private:
  Vector3 PointAcross(float fraction) const;
  void SetCaption(const std::string& desc);
  Routine HideCheckmarkCoroutine();
  Routine PopCheckmarkCoroutine();
};

}  // namespace straddle
