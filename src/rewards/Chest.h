#pragma once
// Chest: one chest of the chest screen. Open plays the opening and then runs
// the completion:
//
//   1. the lid opens ("Open" trigger), the opening effect and its glow fade in
//      over half a second
//   2. 1.5 s later the prize card pops at m_PopCardSpot at a quarter of its
//      size and the chest's light comes on, while the effect fades out
//   3. the card flies up two units in one second, turning three times about
//      the vertical and growing to its full size, along m_ChestCardMoveCurve
//
// All of it runs in game time, so it stands still while an ad is up.

#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "framework/Straddle.h"

namespace engine {
class Animator;
class GameObject;
class Light;
class Renderer;
class Template;
class Transform;
}  // namespace engine

namespace straddle {

class ChestCard;

class Chest : public Component {
public:
  static constexpr const char* c_OpenTrigger = "Open";
  // Where the effect's materials keep the colour whose alpha fades.
  static constexpr const char* c_ColorProperty = "_Color";
  static constexpr float c_FadeSpeed = 2.0f;        // per second: half a second each way
  static constexpr float c_CardPopDelay = 1.5f;     // seconds between the fade-in and the card
  static constexpr float c_CardStartScale = 0.25f;  // of the card's own scale
  // Low enough that the card stays under the chest screen's chance panel.
  static constexpr float c_CardFlightHeight = 1.1f;
  static constexpr float c_CardFlightTurns = 1080.0f;  // degrees

  void Describe(Fields& fields) override;

  void Open(std::string sprite, std::string text, std::function<void()> onEnded);

  // --- Authored ---
  Animator* m_Animator = nullptr;
  Light* m_Light = nullptr;  // switched on when the card pops
  Transform* m_PopCardSpot = nullptr;
  std::shared_ptr<const Template> m_ChestCard;  // a ChestCard
  AnimationCurve m_ChestCardMoveCurve;          // over the card's one-second flight
  GameObject* m_OpenGo = nullptr;               // the opening effect, inactive until opened
  Renderer* m_OpenEffectRenderer = nullptr;     // faded through its colour's alpha
  Renderer* m_OpenSpriteRenderer = nullptr;     // the glow, faded the same way

  // --- Run time ---
  Ref<ChestCard> m_Card;  // the card popped by the opening
  Vector3 m_CardBaseScale{1.0f};

private:
  Routine OpenCoroutine(std::string sprite, std::string text, std::function<void()> onEnded);
  void PopCard(const std::string& sprite, const std::string& text);
  void MoveCard(float progress);
  void SetEffectAlpha(float alpha);
};

}  // namespace straddle
