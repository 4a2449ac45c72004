#pragma once
// RideElement: the base of the rides on two small platforms, one under each
// foot (PatternElement_Ride and its kinds, PatternElement_RideRamp). With
// every point raised by m_RideTileHeight:
//
//   Play(player)    an automatic jump to the riding point (the element's
//                   position, raised)
//   OnJump          every frame of the jump: the platforms spread with the feet
//   OnJumpEnded     the landing; each kind starts its own ride, after
//                   StartRideEffects (the rolling sound, the speed lines)
//   OnMove          the ride frame: colour boundaries at the player's body,
//                   platforms under the feet, mirrored about the centre line
//   Pass()          sound and speed lines off
//   DropTiles()     a lost ride: both platforms fall

#include <vector>

#include "elements/PassedLook.h"
#include "elements/PatternElement.h"
#include "engine/Math.h"

namespace engine {
class Renderer;
}

namespace straddle {

class RideTile;
class Speedlines;

class RideElement : public PatternElement {
public:
  void Describe(Fields& fields) override;
  void Awake() override;

  void Play(Player* player) override;
  void Pass() override;
  virtual void OnMove(Vector3 footPos);

  void OnJump(Vector3 footPos, float jumpHeight);
  virtual void OnJumpEnded(Vector3 footPos, float jumpHeight) = 0;

  // point raised to the riding height.
  Vector3 Raised(Vector3 point) const { return point + Vec::Up * m_RideTileHeight; }
  // Where the player lands and rides.
  Vector3 RideStart() const;

  // --- Authored ---
  float m_RideTileHeight = 0.0f;
  RideTile* m_LeftTile = nullptr;
  RideTile* m_RightTile = nullptr;
  std::vector<Renderer*> m_Renderers;     // the track
  std::vector<Renderer*> m_TopRenderers;  // the track's top faces

  // --- Built at creation ---
  PassedLook m_PassedLook;  // of both lists
  Speedlines* m_Speedlines = nullptr;

protected:
  void StartRideEffects();
  void DropTiles();
};

}  // namespace straddle
