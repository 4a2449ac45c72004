#pragma once
// JumpTile: one platform of a jump-tile row. Not an element itself: the row
// (PatternElement_JumpTiles) tests the landing against its tiles.
//
//   IsInside(x)       a right foot at world x stands on the tile:
//                     |x - tile x| < half width + foot size, strictly; the
//                     foot size is the scene player's (big shoes widen it)
//   OnJumpEnded(h)    the row was landed on: sink and come back up, deeper
//                     for higher jumps (only with m_HasBounce)
//   Pass()            the player has left the row: repaint body and top in
//                     the environment look's passed-tile colours (kept as
//                     authored in a scene without an environment manager),
//                     then play the outline
//   SetColor / SetColorTop   main colour and "_EmissionColor" on the body's /
//                     top face's own material copy (the top may be absent)

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "framework/Straddle.h"

namespace engine {
class Renderer;
}

namespace straddle {

class Cutout;
class EnvironmentManager;

class JumpTile : public Component {
public:
  static constexpr const char* c_ColorProperty = "_Color";
  static constexpr const char* c_EmissionProperty = "_EmissionColor";
  // Jump heights from 0 to this spread over m_BounceHeightRange.
  static constexpr float c_BounceFullHeight = 8.0f;

  void Describe(Fields& fields) override;
  void Awake() override;

  virtual void Pass();
  virtual bool IsInside(float x) const;
  void OnJumpEnded(float jumpHeight);

  void SetColor(Color albedo, Color emission);
  void SetColorTop(Color albedo, Color emission);

  // --- Authored ---
  Renderer* m_Renderer = nullptr;
  Renderer* m_TopRenderer = nullptr;  // may be absent
  Cutout* m_Cutout = nullptr;
  bool m_HasBounce = false;
  Vector2 m_BounceHeightRange{0.0f};  // sink depth: lowest jumps (x), highest (y)
  float m_BounceDuration = 0.0f;      // seconds, above 0
  AnimationCurve m_BounceCurve;       // 0 at rest, 1 at full depth
  float m_HalfWidth = 0.0f;           // along x, across the run

  // --- Cached at creation ---
  EnvironmentManager* m_EnvManager = nullptr;  // none in a scene without one

protected:
  Routine BounceCoroutine(float jumpHeight);
  static void Paint(Renderer& renderer, Color albedo, Color emission);
};

}  // namespace straddle
