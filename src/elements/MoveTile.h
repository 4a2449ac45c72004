#pragma once
// MoveTile: swings its object endlessly between two offsets from where it
// stood when first run, one leg per m_Duration seconds along m_Curve, each
// leg starting where the previous one ended. It moves from its first frame
// until the scene goes, whether or not the player is near; a jump tile that
// carries it is judged where it is now (JumpTile::IsInside reads its x).
//
// MoveTiles adds a mirrored pair of these to the tiles of a row. A zero
// duration is an authoring error.

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Math.h"
#include "framework/Straddle.h"

namespace straddle {

class Player;

class MoveTile : public Component {
public:
  void Describe(Fields& fields) override;
  void Start() override;
  void Update() override;

  // Where the object will stand at game time time if nothing else moves it.
  Vector3 PositionAt(float time) const;
  // For the bot: the world x tile will have when player, jumping now,
  // lands at landingZ; its x now when it does not move. The estimate
  // sharpens as the landing nears.
  static float LandingX(const Component& tile, const Player& player, float landingZ);

  // --- Authored (or set by MoveTiles) ---
  Vector3 m_From{0.0f};     // offset from the base position at the start of a forward leg
  Vector3 m_To{0.0f};       // ... and at its end
  float m_Duration = 1.0f;  // seconds per leg
  AnimationCurve m_Curve;   // one leg over normalised time

  // --- Run time ---
  float m_Time = 0.0f;      // game time at which the current leg began
  bool m_GoForward = true;  // from -> to; false on the way back
  Vector3 m_BasePos{0.0f};  // world position when first run

private:
  Vector3 LegPosition(bool forward, float legTime) const;
};

}  // namespace straddle
