#pragma once
// PatternElement_RideMiniGame: the end-of-level ride. The player jumps onto
// the two ride platforms and accelerates down a corridor of obstacles, one
// drawn at random (from the level's seed) on each step marker. The steps
// carry multipliers: the first obstacle touch that no second life absorbs
// ends the ride, the level is nevertheless won, and the multiplier of the
// step reached becomes the level's end multiplier (onEndMultiplier). Riding
// through gives m_FinalMultiplier and hands on (normally to the level's final
// jump). The progress bar is the scene's IEndMiniGameDisplay.
//
//   Play(player)   step 0, an automatic jump to the riding point
//   OnJump         the platforms spread with the feet
//   OnJumpEnded    speed lines on, the progress bar shown at 0, the ride
//   OnMove         the ride frame: the swept foot against the obstacles,
//                  platforms under the feet, progress, the step reached
//                  (at most one more per frame)
//   OnMoveEnded    the final multiplier, the bar's final slides, hand-over

#include <memory>
#include <vector>

#include "elements/PatternElement.h"
#include "engine/Event.h"
#include "engine/Math.h"

namespace engine {
class Template;
class Transform;
}  // namespace engine

namespace straddle {

class IEndMiniGameDisplay;
class RideTile;
class Speedlines;

class PatternElement_RideMiniGame : public PatternElement {
public:
  static constexpr float c_KillDistance = 0.1f;

  // Raised with the level's end multiplier when the ride is over.
  static inline Event<int> onEndMultiplier;

  void Describe(Fields& fields) override;
  void Awake() override;

  void Play(Player* player) override;
  virtual void OnMove(Vector3 footPos);

  void OnJump(Vector3 footPos, float jumpHeight);
  void OnJumpEnded(Vector3 footPos, float jumpHeight);
  void OnMoveEnded(Vector3 footPos);

  // Clear of the obstacles the foot reaches soon; with miss, into the next
  // one.
  bool BotFootTarget(const Player& player, bool miss, float& footX) const override;

  // --- Authored ---
  float m_RideTileHeight = 0.0f;
  RideTile* m_LeftTile = nullptr;
  RideTile* m_RightTile = nullptr;
  std::vector<Transform*> m_StepTrs;  // in riding order, one obstacle each
  std::vector<int> m_Multipliers;     // index for index with m_StepTrs
  int m_FinalMultiplier = 1;
  std::vector<std::shared_ptr<const Template>> m_ObstaclePrefabs;
  float m_AccelFactor = 1.0f;
  float m_EndDistance = 0.0f;

  // --- Run time ---
  int m_ObstacleMask = 0;
  int m_StepIndex = 0;
  Speedlines* m_Speedlines = nullptr;
  IEndMiniGameDisplay* m_EndMiniGameView = nullptr;
  Vector2 m_ZRange{0.0f};  // world z of the ride's start (x) and end (y), set on landing
  Vector3 m_LastFootPos{0.0f};

private:
  void PlaceObstacles();
  // True when an obstacle stopped the ride.
  bool HitsObstacle(Vector3 footPos);
  void UpdateStep();
};

}  // namespace straddle
