#pragma once
// PatternElement_Ride: the plain ride. The player jumps onto two small
// platforms, one under each foot, and is carried straight ahead on them
// while the finger sets the foot spread; the platforms follow the feet,
// mirrored about the centre line. A plain ride cannot be lost; the rail and
// obstacle rides (PatternElement_RideColliders, PatternElement_RideObstacles)
// add their test to the ride frame.
//
//   Play(player)     an automatic jump to the riding point (the element's
//                    position raised by m_RideTileHeight)
//   OnJump           every frame of the jump: the platforms spread with the
//   feet OnJumpEnded      the landing: speed lines on, a straight move of
//                    m_EndDistance along +z with input enabled
//   OnMove           the ride frame: colour boundaries at the player's z,
//                    platforms under the feet
//   OnMoveEnded      the end: m_NormalColors in the passed-tile colours,
//                    boundaries one unit ahead, hand-over
//   Pass()           speed lines off
//
// Idle -> jumping -> riding -> ended (hand-over) or lost (platforms fall).

#include <vector>

#include "elements/PatternElement.h"
#include "engine/Math.h"

namespace engine {
class Renderer;
}

namespace straddle {

class EnvironmentManager;
class ProgressiveColor;
class RideTile;
class Speedlines;

class PatternElement_Ride : public PatternElement {
public:
  void Describe(Fields& fields) override;
  void Awake() override;

  void Play(Player* player) override;
  void Pass() override;
  virtual void OnMove(Vector3 footPos);

  void OnJump(Vector3 footPos, float jumpHeight);
  void OnJumpEnded(Vector3 footPos, float jumpHeight);
  void OnMoveEnded(Vector3 footPos);

  // Where the player lands and rides.
  Vector3 RideStart() const;

  // --- Authored ---
  float m_RideTileHeight = 0.0f;
  RideTile* m_LeftTile = nullptr;
  RideTile* m_RightTile = nullptr;
  std::vector<Renderer*> m_Renderers;     // the track
  std::vector<Renderer*> m_TopRenderers;  // the track's top faces
  float m_EndDistance = 0.0f;

  // --- Built at creation ---
  std::vector<Renderer*> m_NormalColors;  // the renderers of both lists without a ProgressiveColor
  std::vector<ProgressiveColor*> m_ProgressiveColors;
  Speedlines* m_Speedlines = nullptr;
  // Its passed-tile colours repaint m_NormalColors; a scene may have none.
  EnvironmentManager* m_EnvironmentManager = nullptr;

protected:
  // A lost ride: both platforms fall.
  void DropTiles();
};

}  // namespace straddle
