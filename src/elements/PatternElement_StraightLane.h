#pragma once
// PatternElement_StraightLane: the player jumps onto a board and is carried
// straight ahead along a lane, m_EndDistance along +z, without steering (the
// finger does nothing on the lane). The lane cannot be lost.
//
//   Play(player)     an automatic jump onto the board (the element's position
//                    raised by m_BoardHeight)
//   OnJumpEnded      the landing: effects and speed lines on, a straight move
//                    with input off
//   OnMove           the ride frame: the board's z follows the right foot (its
//                    x and y never change); colour boundaries at the player's z
//   OnMoveEnded      the end: the passed look finished (PassedLook), hand-over
//   Pass()           effects and speed lines off
//
// Idle -> jumping -> carried -> ended (hand-over) -> passed.

#include <vector>

#include "elements/PassedLook.h"
#include "elements/PatternElement.h"
#include "engine/Math.h"

namespace engine {
class ParticleSystem;
class Renderer;
}  // namespace engine

namespace straddle {

class Speedlines;

class PatternElement_StraightLane : public PatternElement {
public:
  void Describe(Fields& fields) override;
  void Awake() override;

  void Play(Player* player) override;
  void Pass() override;
  void OnJumpEnded(Vector3 footPos, float jumpHeight);
  void OnMove(Vector3 footPos);
  void OnMoveEnded(Vector3 footPos);
  // Nothing to steer: the landing cannot fail and the lane takes no input.
  bool BotFootTarget(const Player& player, bool miss, float& footX) const override;

  // Where the player lands and rides from.
  Vector3 BoardStart() const;

  // --- Authored ---
  float m_BoardHeight = 0.0f;  // above the element's origin, along world up
  Transform* m_BoardTr = nullptr;
  std::vector<Renderer*> m_PathRenderers;
  std::vector<Renderer*> m_PathTopRenderers;
  float m_EndDistance = 0.0f;              // length of the ride along +z
  std::vector<ParticleSystem*> m_Effects;  // played from the landing until the lane is passed

  // --- Built at creation ---
  PassedLook m_PassedLook;  // of both lists
  Speedlines* m_Speedlines = nullptr;
};

}  // namespace straddle
