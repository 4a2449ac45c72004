#pragma once
// MultiplierColor: a multiplier label on the end ride's bar that can be
// highlighted. The authored screen may call it; the game logic does not.
//
//   SetNormal / SetHighlight   fade the image on this object to the normal or
//                              highlight colour over 0.1 seconds, from the
//                              colour it has now (a fade in progress is
//                              dropped)

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "framework/Straddle.h"

namespace engine {
class Image;
}

namespace straddle {

class MultiplierColor : public Component {
public:
  static constexpr float c_FadeDuration = 0.1f;

  void Describe(Fields& fields) override;
  void Awake() override;

  void SetNormal();
  void SetHighlight();

  // --- Authored ---
  Color m_NormalColor = Color::White();
  Color m_HighlightColor = Color::White();

  // --- Run time ---
  Image* m_SR = nullptr;  // found at creation
  RoutineHandle m_Coroutine;

private:
  void FadeTo(Color target);
  Routine FadeCoroutine(Color target, float duration);
};

}  // namespace straddle
